// A stand-in for ffmpeg that is as slow to finish as the real one on a long
// soundtrack: it makes the file named last, reads the frames piped to it to
// their end, then works on for a minute. A tool that is stopped and waits
// for it, rather than ending it, is caught waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc > 1)
        close(open(argv[argc - 1], O_WRONLY | O_CREAT | O_TRUNC, 0644));
    struct stat input {};
    if (fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode)) {
        char buffer[65536];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    }
    sleep(60);
    return 0;
}
