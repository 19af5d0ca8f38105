#version 330 core
// Depth only: nothing to write but what the rasteriser already does.
void main() {
}
