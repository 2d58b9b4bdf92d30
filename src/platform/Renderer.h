#pragma once
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <atomic>

#include "platform/ChangedAreas.h"
#include "platform/DrawList.h"
#include "platform/RenderContext.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Window;
union SDL_Event;
typedef struct _TTF_Font TTF_Font;

namespace vm {

class Window;

// Draws the active scene's node tree into a design-resolution target texture and shows it
// letterboxed in the window. Pictures (PNG, SVG) and text are cached as textures.
class Renderer : public RenderContext {
public:
    explicit Renderer(Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current();  // the live renderer, if any
    // Height of `text` drawn wrapped at `width` (design pixels) at `pointSize`, as DrawText draws it.
    float WrappedHeight(std::string_view text, int pointSize, float width, TextFace face = TextFace::Sans);

    // One frame: draw the scene into the target, then present it in the window. A frame whose drawing
    // is the same as the last one's is neither drawn nor presented (unless the window asks to be
    // painted again), so an idle screen costs next to nothing.
    void Render();
    // Frames Render drew and frames it left alone because nothing had changed.
    uint64_t framesDrawn() const { return framesDrawn_; }
    uint64_t framesSkipped() const { return framesSkipped_; }
    // Of the frames drawn, those drawn only where they changed; the pixels the last Draw covered.
    uint64_t framesDrawnInPart() const { return framesInPart_; }
    int64_t pixelsLastDrawn() const { return pixelsLastDrawn_; }
    // Past this share of the target, a changed frame is drawn whole.
    float partialLimit = 0.5f;
    // The next Render draws and presents whatever the drawing is.
    void Invalidate() {
        repaint_ = true;
        redraw_ = true;
    }
    // Into the target only (an unchanged frame is left as it is; of a changed one, only the parts
    // that differ from the last frame are drawn again).
    void Draw();
    // The target, letterboxed, to the window. Under the software renderer, a frame drawn in parts
    // after one presented whole gives the window only its changed areas.
    void Present();
    uint64_t presentsWhole() const { return presentsWhole_; }
    uint64_t presentsPartial() const { return presentsPartial_; }
    // Saves the last drawn frame (design resolution) as a PNG.
    bool Screenshot(const std::filesystem::path& path, std::string* error = nullptr);

    Color background{34, 30, 28, 255};
    // Text texture cache bound; older unused entries go first.
    size_t maxTextEntries = 512;
    size_t textCacheSize() const { return textLru_.size(); }
    // Vector pictures are kept per drawn width; past this many, those not drawn lately are let go.
    size_t maxPictureEntries = 1500;
    size_t pictureCacheSize() const { return pictures_.size(); }
    // Pictures read and made into textures so far (a vector picture once per width it is made at).
    uint64_t picturesMade() const { return picturesMade_; }
    const std::string& fontPath() const { return fontPath_; }

    // RenderContext
    void FillQuad(const Quad& q, Color c) override;
    void OutlineQuad(const Quad& q, Color c, float thickness) override;
    void DrawPicture(const std::string& picture, const Quad& q, Color tint) override;
    void DrawText(const std::string& text, int pointSize, const Quad& box, Color c, TextAlign align, bool wrap,
                  TextFace face) override;
    void PushClip(const Quad& q) override;
    void PopClip() override;

    // The font searched for at start. Sans: VELLUMARK_FONT, the game's assets, then the system's
    // DejaVu. Serif: VELLUMARK_SERIF_FONT, the game's assets, then the system's EB Garamond; without
    // one, serif text is drawn in the sans.
    static std::string FindFont(TextFace face = TextFace::Sans);

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUse = 0;  // frame it was last drawn in
        bool vector = false;   // made from an SVG for one width
        bool opaque = false;   // no see-through pixel: copied without blending
        bool pending = false;  // a vector picture's width asked for but not made yet
        uint64_t askedIn = 0;  // the last frame it was asked for in
        int heldFor = 0;       // frames in a row it was asked for
    };
    struct TextEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    Picture* LoadPicture(const std::string& name, const Quad& q);
    // A made width of the vector picture to draw stretched in place of one not made yet.
    Picture* StandIn(const std::string& name, int width);
    TextEntry* TextTexture(const std::string& text, int pointSize, int wrapWidth, TextAlign align, TextFace face);
    TTF_Font* Font(int pointSize, TextFace face);
    void CopyRotated(SDL_Texture* t, Vec2 center, Vec2 size, float rotation, Color c);
    // Where a text's picture lands for its box.
    Quad TextQuad(const TextEntry& e, const Quad& box, TextAlign align) const;
    void ApplyClip();
    // What each command draws and the target pixels it may touch, within its clip.
    void Measure(const DrawList& f, std::vector<DrawnItem>& out);
    PixelBox Touched(const DrawList::Command& c);
    static PixelBox ClipBox(const Quad& q);
    PixelBox WholeTarget() const;
    // Where this frame differs from an earlier one drawn from `frame`, measured as `items`.
    std::vector<PixelBox> ChangedSince(const std::vector<DrawnItem>& items, const DrawList& frame) const;
    // Merges `areas` into a few boxes on the target; true when they cover little enough of it to be
    // drawn alone rather than the whole frame.
    bool FewEnough(std::vector<PixelBox>& areas) const;
    // Draws only the commands that touch `areas`, clipped to them.
    void ReplayAreas(const DrawList& f, const std::vector<PixelBox>& areas);
    // Records the scene; draws it into the target unless it is the frame the target already shows.
    bool DrawFrame();
    void Replay(const DrawList& f);
    void CopyTargetTo(SDL_Texture* t);
    // The last screen-covering see-through fill (an overlay's dimming), or the size of the list.
    static size_t DimmingAt(const DrawList& f);
    // Whether the kept picture shows the frame up to that fill.
    bool SnapshotHolds(const DrawList& f, size_t dimAt) const;
    void Exec(const DrawList::Command& c);
    static bool CoversScreen(const Quad& q);
    SDL_Texture* FillTexture(SDL_FRect& r, Color c);
    void DropUnusedPictures();
    void DropCaches();
    bool MakeDeviceTextures();
    bool MakeOverlayTextures();
    // Copies the changed areas to the window and shows them; false when the window cannot take them.
    bool PresentAreas(const struct Letterbox& lb, int ow, int oh);
    static int OnEvent(void* self, SDL_Event* e);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* snapshot_ = nullptr;                   // the frame up to an overlay's dimming
    std::vector<DrawList::Command> snapshotPrefix_;     // the commands it was drawn from
    SDL_Texture* under_ = nullptr;                      // the frame up to that dimming, not dimmed
    bool overlayTexturesTried_ = false;                 // snapshot_ and under_ made (or failed)
    DrawList underFrame_;                               // the commands it was drawn from
    std::vector<DrawnItem> underItems_;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<std::string, std::set<int>> svgWidths_;  // the widths each vector picture is made at
    std::vector<PixelBox> standIns_;                             // where stand-ins were drawn this frame
    std::list<TextEntry> textLru_;
    std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
    std::map<std::pair<TextFace, int>, TTF_Font*> fonts_;
    std::string fontPath_, serifPath_;
    bool fontWarned_ = false;
    std::vector<PixelBox> clips_;  // target pixels, y down
    PixelBox region_;              // the part of the target being drawn (all of it but in ReplayAreas)
    bool drawn_ = false;
    DrawList frame_, lastFrame_;
    std::vector<DrawnItem> items_, lastItems_;  // per command of frame_ and lastFrame_
    std::atomic<bool> repaint_{true};  // present again (the window asked)
    bool redraw_ = true;               // draw again even if the frame looks the same
    bool presentDue_ = false;          // drawn since the last present
    bool presentsInPart_ = false;      // the driver keeps the window's pixels between presents
    bool presentWhole_ = true;         // the next present must give the whole target
    std::vector<PixelBox> presentAreas_;  // else the target areas drawn since the last present
    int targetW_ = 0, targetH_ = 0;  // the design area the target was made for
    int presentedW_ = -1, presentedH_ = -1;  // the window size of the last whole present
    uint64_t presentsWhole_ = 0, presentsPartial_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t framesDrawn_ = 0, framesSkipped_ = 0, framesInPart_ = 0;
    int64_t pixelsLastDrawn_ = 0;
    uint64_t picturesMade_ = 0;
    bool texturesLost_ = false;  // the graphics device was reset: cached textures must be made again
};

}  // namespace vm
