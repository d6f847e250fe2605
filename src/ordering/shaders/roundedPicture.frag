#version 440
// A product's picture cropped to cover its area (the middle of the picture, as the image's
// PreserveAspectCrop does) and cut to a rounded rectangle, the top or bottom corners square when
// asked; the edge of a corner is smoothed over one pixel.

layout(location = 0) in vec2 coord;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    vec2 cropScale;
    float radius;
    float roundTop;
    float roundBottom;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 color = texture(source, vec2(0.5) + (coord - vec2(0.5)) * cropScale);
    vec2 p = coord * itemSize;
    float r = radius * (p.y < itemSize.y * 0.5 ? roundTop : roundBottom);
    vec2 q = abs(p - itemSize * 0.5) - (itemSize * 0.5 - vec2(r));
    // The signed distance to the rounded rectangle's edge: negative inside.
    float outside = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    fragColor = color * clamp(0.5 - outside, 0.0, 1.0) * qt_Opacity;
}
