#pragma once
#include <string>
#include <vector>

#include "platform/RenderContext.h"

namespace vm {

// A frame's drawing, recorded instead of drawn: the renderer compares it with the last frame's and
// leaves an unchanged picture alone, so an idle screen costs no drawing at all.
class DrawList : public RenderContext {
public:
    enum class Kind { Fill, Outline, Picture, Text, PushClip, PopClip };
    struct Command {
        Kind kind;
        Quad quad;
        Color color;
        float thickness = 0;
        std::string text;  // picture name or text
        int pointSize = 0;
        TextAlign align = TextAlign::Center;
        bool wrap = false;
        TextFace face = TextFace::Sans;
        bool operator==(const Command& o) const {
            return kind == o.kind && quad.center.x == o.quad.center.x && quad.center.y == o.quad.center.y &&
                   quad.size.x == o.quad.size.x && quad.size.y == o.quad.size.y && quad.rotation == o.quad.rotation &&
                   color == o.color && thickness == o.thickness && pointSize == o.pointSize && align == o.align &&
                   wrap == o.wrap && face == o.face && text == o.text;
        }
    };

    std::vector<Command> commands;

    void Clear() { commands.clear(); }
    // Draws the recorded commands onto a real context.
    void Replay(RenderContext& to) const;
    bool operator==(const DrawList& o) const { return commands == o.commands; }

    void FillQuad(const Quad& q, Color c) override { commands.push_back({Kind::Fill, q, c, 0, {}, 0, TextAlign::Center, false}); }
    void OutlineQuad(const Quad& q, Color c, float thickness) override {
        commands.push_back({Kind::Outline, q, c, thickness, {}, 0, TextAlign::Center, false});
    }
    void DrawPicture(const std::string& picture, const Quad& q, Color tint) override {
        commands.push_back({Kind::Picture, q, tint, 0, picture, 0, TextAlign::Center, false});
    }
    void DrawText(const std::string& text, int pointSize, const Quad& box, Color c, TextAlign align, bool wrap,
                  TextFace face) override {
        commands.push_back({Kind::Text, box, c, 0, text, pointSize, align, wrap, face});
    }
    void PushClip(const Quad& q) override { commands.push_back({Kind::PushClip, q, Color{}, 0, {}, 0, TextAlign::Center, false}); }
    void PopClip() override { commands.push_back({Kind::PopClip, Quad{}, Color{}, 0, {}, 0, TextAlign::Center, false}); }
};

}  // namespace vm
