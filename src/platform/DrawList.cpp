/*
 * Turns each recorded command back into the matching call on another context, in recorded order,
 * so every clip push and pop falls between the same drawings as it did when recorded.
 */
#include "platform/DrawList.h"

namespace vm {

void DrawList::Replay(RenderContext& to) const {
    for (const Command& c : commands) {
        switch (c.kind) {
            case Kind::Fill: to.FillQuad(c.quad, c.color); break;
            case Kind::Outline: to.OutlineQuad(c.quad, c.color, c.thickness); break;
            case Kind::Picture: to.DrawPicture(c.text, c.quad, c.color); break;
            case Kind::Text: to.DrawText(c.text, c.pointSize, c.quad, c.color, c.align, c.wrap, c.face); break;
            case Kind::PushClip: to.PushClip(c.quad); break;
            case Kind::PopClip: to.PopClip(); break;
        }
    }
}

}  // namespace vm
