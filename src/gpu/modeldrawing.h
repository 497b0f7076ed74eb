// Drawing one model of the model table as textured triangles.
#pragma once

// Draws the model at objectIndex with the given texture name, or with its
// material's texture when texture is negative.
void Show3DS(int objectIndex, int texture);
