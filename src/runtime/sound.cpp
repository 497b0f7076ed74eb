#include "runtime/sound.h"

#include "runtime/init.h"

CSound sound;

void CSound::init(const char*)
{
}

void CSound::play()
{
}

void CSound::exit()
{
}
