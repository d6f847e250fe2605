#version 440
// A product's picture with rounded corners: passes the picture's place on.

layout(location = 0) in vec4 qt_Vertex;
layout(location = 1) in vec2 qt_MultiTexCoord0;
layout(location = 0) out vec2 coord;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    vec2 cropScale;
    float radius;
    float roundTop;
    float roundBottom;
    float backed;
    float shade;
    float shadeFromLeft;
    float shadeRadius;
};

void main()
{
    coord = qt_MultiTexCoord0;
    gl_Position = qt_Matrix * qt_Vertex;
}
