// Drawing one model of the model table as textured triangles.
#pragma once

// Draws the model at objectIndex with the given texture name, or with its
// material's texture when texture is negative.
void Show3DS(int objectIndex, int texture);
// The texture name Show3DS leaves bound: it unbinds first, so 0 when it
// binds nothing else.
int textureLeftBy3DS(int objectIndex, int texture);
