#version 440
// A product's picture cropped to cover its area (the middle of the picture, as the image's
// PreserveAspectCrop does) and cut to a rounded rectangle, the top or bottom corners square when
// asked; the edge of a corner is smoothed over one pixel. In the same pass, when asked, the
// card's white under the picture (what a picture with transparent parts shows through) and the
// shading that keeps texts readable on it (ProductShade's gradient, from the bottom or from the
// left, its own corners rounded or not): one blended layer instead of three while cards scroll.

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
    float backed;
    float shade;
    float shadeFromLeft;
    float shadeRadius;
};

layout(binding = 1) uniform sampler2D source;

// How much of the pixel at p lies inside the rectangle of the item's size with corners of radius r.
float coverage(vec2 p, float r)
{
    vec2 q = abs(p - itemSize * 0.5) - (itemSize * 0.5 - vec2(r));
    // The signed distance to the rounded rectangle's edge: negative inside.
    float outside = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    return clamp(0.5 - outside, 0.0, 1.0);
}

void main()
{
    vec4 color = texture(source, vec2(0.5) + (coord - vec2(0.5)) * cropScale);
    // White (premultiplied) under the picture.
    color += vec4(backed) * (1.0 - color.a);
    vec2 p = coord * itemSize;
    float r = radius * (p.y < itemSize.y * 0.5 ? roundTop : roundBottom);
    color *= coverage(p, r) * qt_Opacity;
    // The shading blended over that: black at `shade` along the bottom edge fading out 40 % of
    // the height below the top edge, or at the left edge fading out at the middle.
    float ramp = shadeFromLeft > 0.5 ? 1.0 - coord.x / 0.5 : (coord.y - 0.4) / 0.6;
    float shadeAlpha = shade * clamp(ramp, 0.0, 1.0) * qt_Opacity;
    if (shadeRadius > 0.0)
        shadeAlpha *= coverage(p, shadeRadius);
    float keep = 1.0 - shadeAlpha;
    fragColor = vec4(color.rgb * keep, 1.0 - (1.0 - color.a) * keep);
}
