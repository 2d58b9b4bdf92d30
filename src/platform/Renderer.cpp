#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TextMetrics.h"
#include "platform/Window.h"

namespace fs = std::filesystem;

namespace vm {
namespace {
Renderer* current = nullptr;

Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool endsWithSvg(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return ext == ".svg";
}

// Vector pictures are rasterised at the whole-pixel width they are drawn at, so they copy without
// scaling: the software renderer's scaled, blended copy is many times slower than a plain one.
int svgWidth(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 4096); }
// Whether every pixel of the surface is fully opaque.
bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = s->format->BytesPerPixel == 4;
    for (int y = 0; opaque && y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// The pieces a text is drawn in, top to bottom: its lines (SDL_ttf weighs a line of a text of
// several lines together with the break after it, so a line that only just fits would be broken
// there and an empty line drawn under it), and long lines in the pieces of TextMetrics. An empty
// piece is an empty row. Unwrapped lines are cut at TextMetrics::maxLineBytes.
std::vector<std::string_view> DrawnPieces(std::string_view text, int wrapWidth) {
    std::vector<std::string_view> out;
    for (const std::string_view line : TextMetrics::Lines(TextMetrics::Clip(text, TextMetrics::maxTextBytes))) {
        if (wrapWidth <= 0) {
            out.push_back(TextMetrics::Clip(line, TextMetrics::maxLineBytes));
            continue;
        }
        for (const std::string_view piece : TextMetrics::Pieces(line)) out.push_back(piece);
    }
    return out;
}

// Each piece made on its own and the results stacked, aligned in the widest as SDL_ttf aligns its
// lines; making stops once TextMetrics::maxHeight is filled, and the picture is cut there.
SDL_Surface* RenderPieces(TTF_Font* f, const std::vector<std::string_view>& pieces, int wrapWidth, TextAlign align) {
    const SDL_Color white{255, 255, 255, 255};
    const int maxHeight = static_cast<int>(TextMetrics::maxHeight);
    std::vector<SDL_Surface*> parts;
    int w = 0, h = 0;
    for (const std::string_view view : pieces) {
        if (h >= maxHeight) break;
        const std::string line(view);
        SDL_Surface* part = line.empty()      ? nullptr
                            : wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, line.c_str(), white, static_cast<Uint32>(wrapWidth))
                                            : TTF_RenderUTF8_Blended(f, line.c_str(), white);
        parts.push_back(part);
        w = std::max(w, part ? part->w : 0);
        h += part ? part->h : TTF_FontLineSkip(f);
    }
    h = std::min(h, maxHeight);
    SDL_Surface* out = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int y = 0;
    for (SDL_Surface* part : parts) {
        if (!part) {
            y += TTF_FontLineSkip(f);
            continue;
        }
        if (out) {
            const int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? w - part->w : (w - part->w) / 2;
            SDL_Rect to{x, y, part->w, part->h};
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(part, nullptr, out, &to);
        }
        y += part->h;
        SDL_FreeSurface(part);
    }
    return out;
}
}  // namespace

std::string Renderer::FindFont(TextFace face) {
    std::vector<fs::path> candidates;
    if (face == TextFace::Serif) {
        if (const char* env = std::getenv("VELLUMARK_SERIF_FONT"); env && *env) candidates.emplace_back(env);
        if (fs::path p = Files::AssetPath("fonts/EBGaramond12-Regular.otf"); !p.empty()) candidates.push_back(p);
        candidates.emplace_back("/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf");
    } else {
        if (const char* env = std::getenv("VELLUMARK_FONT"); env && *env) candidates.emplace_back(env);
        if (fs::path p = Files::AssetPath("fonts/DejaVuSans.ttf"); !p.empty()) candidates.push_back(p);
        candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        candidates.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
        candidates.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    }
    std::error_code ec;
    for (const auto& c : candidates)
        if (fs::is_regular_file(c, ec)) return c.string();
    return {};
}

Renderer::Renderer(Window& window) : window_(window.sdl()) {
    // The software renderer presents through the window surface; without this SDL would route that
    // surface through an OpenGL texture, loading the GL stack for nothing.
    auto softwareSurface = [] { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); };
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (wanted && std::string(wanted) == "software") softwareSurface();
    // Presenting waits for the display's refresh where the driver can, instead of spinning.
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        softwareSurface();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    if (!MakeDeviceTextures()) {
        std::string why = SDL_GetError();
        SDL_DestroyRenderer(renderer_);
        throw std::runtime_error("cannot create the drawing target: " + why);
    }
    if (SDL_RendererInfo info; SDL_GetRendererInfo(renderer_, &info) == 0) {
        Log::Info(std::string("renderer ") + info.name);
        presentsInPart_ = std::string(info.name) == "software";
    }

    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    fontPath_ = FindFont();
    serifPath_ = FindFont(TextFace::Serif);
    if (fontPath_.empty())
        Log::Error("no font found, so text is not drawn: install fonts-dejavu-core or set VELLUMARK_FONT "
                   "to a .ttf file");

    SDL_AddEventWatch(&Renderer::OnEvent, this);
    current = this;
    Engine::Get().render = [this] { Render(); };
    TextMetrics::measure = [this](std::string_view text, int pointSize, float width, TextFace face) {
        return WrappedHeight(text, pointSize, width, face);
    };
}

int Renderer::OnEvent(void* self, SDL_Event* e) {
    auto* r = static_cast<Renderer*>(self);
    if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) r->texturesLost_ = true;
    // The window system may have lost what was shown: paint it again even if nothing changed.
    if (e->type == SDL_WINDOWEVENT) r->repaint_ = true;
    return 0;
}

bool Renderer::MakeDeviceTextures() {
    if (target_) SDL_DestroyTexture(target_);
    if (white_) SDL_DestroyTexture(white_);
    if (snapshot_) SDL_DestroyTexture(snapshot_);
    if (under_) SDL_DestroyTexture(under_);
    snapshot_ = under_ = nullptr;
    overlayTexturesTried_ = false;
    snapshotPrefix_.clear();
    underFrame_.Clear();
    underItems_.clear();
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Screen::width,
                                Screen::height);
    if (!target_) return false;
    targetW_ = Screen::width;
    targetH_ = Screen::height;
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    // A white pixel, tinted and stretched, draws every plain or rotated quad.
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!px) return false;
    SDL_FillRect(px, nullptr, SDL_MapRGBA(px->format, 255, 255, 255, 255));
    white_ = SDL_CreateTextureFromSurface(renderer_, px);
    SDL_FreeSurface(px);
    if (!white_) return false;
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
    return true;
}

bool Renderer::MakeOverlayTextures() {
    // What lies under an open overlay, kept while it does not change, dimmed and not (none if they
    // cannot be made). Made when an overlay first opens: most screens never need them, and each
    // is a whole target to clear.
    if (!overlayTexturesTried_) {
        overlayTexturesTried_ = true;
        for (SDL_Texture** t : {&snapshot_, &under_}) {
            *t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Screen::width,
                                   Screen::height);
            if (*t) SDL_SetTextureBlendMode(*t, SDL_BLENDMODE_NONE);
        }
    }
    return snapshot_ != nullptr;
}

void Renderer::DropCaches() {
    for (auto& [name, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    pictures_.clear();
    svgWidths_.clear();
    standIns_.clear();
    for (auto& e : textLru_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textLru_.clear();
    textIndex_.clear();
    snapshotPrefix_.clear();
    underFrame_.Clear();
    underItems_.clear();
}

Renderer::~Renderer() {
    SDL_DelEventWatch(&Renderer::OnEvent, this);
    if (current == this) {
        current = nullptr;
        TextMetrics::measure = nullptr;
    }
    Engine::Get().render = nullptr;
    DropCaches();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (white_) SDL_DestroyTexture(white_);
    if (snapshot_) SDL_DestroyTexture(snapshot_);
    if (under_) SDL_DestroyTexture(under_);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

Renderer* Renderer::Current() { return current; }

void Renderer::Render() {
    DrawFrame();
    if (!presentDue_ && !repaint_) {
        ++framesSkipped_;
        return;
    }
    if (repaint_.exchange(false)) presentWhole_ = true;
    presentDue_ = false;
    Present();
    ++framesDrawn_;
}

void Renderer::Draw() { DrawFrame(); }

bool Renderer::DrawFrame() {
    pixelsLastDrawn_ = 0;
    frame_.Clear();
    // The window changed shape: the design area, so the target, has a new size.
    if (target_ && (targetW_ != Screen::width || targetH_ != Screen::height)) {
        if (!MakeDeviceTextures()) Log::Error(std::string("cannot remake the drawing target: ") + SDL_GetError());
        redraw_ = true;
        presentWhole_ = true;
    }
    if (Scene* s = SceneManager::Active()) s->root()->DrawTree(frame_);
    // Where stand-in pictures were drawn last time is drawn again, with the pictures made.
    std::vector<PixelBox> redo = std::exchange(standIns_, {});
    if (drawn_ && !redraw_ && !texturesLost_ && redo.empty() && frame_ == lastFrame_) return false;
    const bool forced = redraw_ || texturesLost_ || !drawn_;
    bool whole = forced;
    redraw_ = false;
    if (texturesLost_) {
        // Pictures and text are made again as they are drawn; the target is redrawn below.
        texturesLost_ = false;
        DropCaches();
        if (!MakeDeviceTextures()) Log::Error(std::string("cannot remake the drawing target: ") + SDL_GetError());
    }
    ++frameCount_;
    Measure(frame_, items_);
    std::vector<PixelBox> areas;
    if (!whole) {
        // A card moving over a still table changes two card-sized patches: only they are drawn.
        areas = ChangedSince(lastItems_, lastFrame_);
        areas.insert(areas.end(), redo.begin(), redo.end());
        whole = !FewEnough(areas);
    }
    bool fromUnderOverlay = false;
    if (whole && !forced && !underItems_.empty()) {
        // An overlay closing: the table as it was under it, kept when it opened, is nearer to
        // this frame than the last one was.
        std::vector<PixelBox> fromUnder = ChangedSince(underItems_, underFrame_);
        if (FewEnough(fromUnder)) {
            SDL_SetRenderTarget(renderer_, target_);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, under_, nullptr, nullptr);
            whole = false;
            fromUnderOverlay = true;
            areas = std::move(fromUnder);
        }
    }
    if (whole)
        Replay(frame_);
    else if (!areas.empty())
        ReplayAreas(frame_, areas);
    if (fromUnderOverlay) pixelsLastDrawn_ = WholeTarget().area();
    // What the window must be given again at the next present.
    if (whole || fromUnderOverlay) presentWhole_ = true;
    else if (!presentWhole_) presentAreas_.insert(presentAreas_.end(), areas.begin(), areas.end());
    std::swap(frame_, lastFrame_);
    std::swap(items_, lastItems_);
    // A frame whose changes drew nothing (a see-through caption changed) leaves the window as it is.
    if (whole || fromUnderOverlay || !areas.empty()) presentDue_ = true;
    return true;
}

std::vector<PixelBox> Renderer::ChangedSince(const std::vector<DrawnItem>& items, const DrawList& frame) const {
    auto same = [&](size_t b, size_t a) {
        return items[b].box == items_[a].box && frame.commands[b] == frame_.commands[a];
    };
    return ChangedAreas(items, items_, same);
}

bool Renderer::FewEnough(std::vector<PixelBox>& areas) const {
    areas = MergeAreas(std::move(areas), 8);
    int64_t sum = 0;
    for (PixelBox& b : areas) {
        b = b.Intersect(WholeTarget());
        sum += b.area();
    }
    std::erase_if(areas, [](const PixelBox& b) { return b.empty(); });
    return static_cast<float>(sum) <= partialLimit * static_cast<float>(WholeTarget().area());
}

size_t Renderer::DimmingAt(const DrawList& f) {
    using Kind = DrawList::Kind;
    const auto& cmds = f.commands;
    size_t dimAt = cmds.size();
    int depth = 0;
    for (size_t i = 0; i < cmds.size(); ++i) {
        const DrawList::Command& c = cmds[i];
        depth += c.kind == Kind::PushClip ? 1 : c.kind == Kind::PopClip ? -1 : 0;
        if (c.kind == Kind::Fill && depth == 0 && c.color.a != 255 && c.quad.rotation == 0 && CoversScreen(c.quad))
            dimAt = i;
    }
    return dimAt;
}

bool Renderer::SnapshotHolds(const DrawList& f, size_t dimAt) const {
    const auto& cmds = f.commands;
    return snapshot_ && dimAt < cmds.size() && snapshotPrefix_.size() == dimAt + 1 &&
           std::equal(snapshotPrefix_.begin(), snapshotPrefix_.end(), cmds.begin());
}

void Renderer::Replay(const DrawList& f) {
    using Kind = DrawList::Kind;
    const auto& cmds = f.commands;
    // The last screen-covering see-through fill (an overlay's dimming) splits the frame: what lies
    // under it is kept as a picture for as long as it stays the same.
    const size_t dimAt = DimmingAt(f);
    SDL_SetRenderTarget(renderer_, target_);
    clips_.clear();
    region_ = WholeTarget();
    SDL_RenderSetClipRect(renderer_, nullptr);
    pixelsLastDrawn_ = region_.area();
    size_t from = 0;
    const bool split = dimAt < cmds.size() && MakeOverlayTextures();
    if (SnapshotHolds(f, dimAt)) {
        SDL_RenderCopy(renderer_, snapshot_, nullptr, nullptr);
        from = dimAt + 1;
    } else {
        // A frame that starts with an opaque fill of the whole screen needs no clearing first.
        const bool covered = !cmds.empty() && cmds[0].kind == Kind::Fill && cmds[0].color.a == 255 &&
                             cmds[0].quad.rotation == 0 && CoversScreen(cmds[0].quad);
        if (!covered) {
            SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
            SDL_RenderClear(renderer_);
        }
        if (split) {
            // Kept twice: the table as it is under the overlay (for when it closes) and dimmed.
            for (size_t i = 0; i < dimAt; ++i) Exec(cmds[i]);
            if (under_) {
                CopyTargetTo(under_);
                underFrame_.commands.assign(cmds.begin(), cmds.begin() + static_cast<std::ptrdiff_t>(dimAt));
                underItems_.assign(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(dimAt));
            }
            Exec(cmds[dimAt]);
            CopyTargetTo(snapshot_);
            snapshotPrefix_.assign(cmds.begin(), cmds.begin() + static_cast<std::ptrdiff_t>(dimAt) + 1);
            from = dimAt + 1;
        }
    }
    for (size_t i = from; i < cmds.size(); ++i) Exec(cmds[i]);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawn_ = true;
}

void Renderer::CopyTargetTo(SDL_Texture* t) {
    // At the top level of the frame's clips: nothing is clipped.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, t);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, target_);
}

void Renderer::ReplayAreas(const DrawList& f, const std::vector<PixelBox>& areas) {
    using Kind = DrawList::Kind;
    const auto& cmds = f.commands;
    SDL_SetRenderTarget(renderer_, target_);
    const bool covered = !cmds.empty() && cmds[0].kind == Kind::Fill && cmds[0].color.a == 255 &&
                         cmds[0].quad.rotation == 0 && CoversScreen(cmds[0].quad);
    // Under an open overlay whose dimmed table is unchanged, an area starts as a copy of it.
    const size_t dimAt = DimmingAt(f);
    const bool fromSnapshot = SnapshotHolds(f, dimAt);
    pixelsLastDrawn_ = 0;
    for (const PixelBox& area : areas) {
        // Everything drawn over the area is drawn again, in order, clipped to it.
        clips_.clear();
        region_ = area;
        ApplyClip();
        size_t from = 0;
        if (fromSnapshot) {
            SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
            SDL_RenderCopy(renderer_, snapshot_, &r, &r);
            from = dimAt + 1;
        } else if (!covered) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
            SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
            SDL_RenderFillRect(renderer_, &r);
        }
        for (size_t i = from; i < cmds.size(); ++i) {
            const Kind k = cmds[i].kind;
            if (k == Kind::PushClip || k == Kind::PopClip || items_[i].box.Intersects(area)) Exec(cmds[i]);
        }
        pixelsLastDrawn_ += area.area();
    }
    clips_.clear();
    region_ = WholeTarget();
    SDL_RenderSetClipRect(renderer_, nullptr);
    ++framesInPart_;
}

namespace {
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
uint64_t keyOf(const DrawList::Command& c, const PixelBox& clip) {
    uint64_t h = static_cast<uint64_t>(c.kind);
    for (float f : {c.quad.center.x, c.quad.center.y, c.quad.size.x, c.quad.size.y, c.quad.rotation, c.thickness})
        h = mix(h, bits(f));
    h = mix(h, (uint64_t{c.color.r} << 24) | (uint64_t{c.color.g} << 16) | (uint64_t{c.color.b} << 8) | c.color.a);
    h = mix(h, (static_cast<uint64_t>(c.pointSize) << 8) | (static_cast<uint64_t>(c.face) << 4) |
                   (static_cast<uint64_t>(c.align) << 1) | (c.wrap ? 1 : 0));
    h = mix(h, std::hash<std::string>{}(c.text));
    for (int v : {clip.x0, clip.y0, clip.x1, clip.y1}) h = mix(h, static_cast<uint32_t>(v));
    return h;
}
// The upright box of a quad's turned corners in target pixels, rounded out by `margin`.
PixelBox cornersBox(const Quad& q, float margin) {
    const float hw = q.size.x / 2, hh = q.size.y / 2;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) {
        Vec2 p = q.center + rotate(corner, q.rotation);
        float y = static_cast<float>(Screen::height) - p.y;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    auto toInt = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return {toInt(std::floor(minX) - margin), toInt(std::floor(minY) - margin), toInt(std::ceil(maxX) + margin),
            toInt(std::ceil(maxY) + margin)};
}
// The pixels a quad may touch, with room for the renderer's own rounding of positions and sizes
// (and of a turned picture's bounds).
PixelBox boxOf(const Quad& q) { return cornersBox(q, q.rotation == 0 ? 2.0f : 4.0f); }
}  // namespace

PixelBox Renderer::WholeTarget() const { return {0, 0, Screen::width, Screen::height}; }

// Clipping is by the quad's upright bounding box in target pixels.
PixelBox Renderer::ClipBox(const Quad& q) { return cornersBox(q, 0); }

PixelBox Renderer::Touched(const DrawList::Command& c) {
    using Kind = DrawList::Kind;
    if (c.color.a == 0) return {};
    switch (c.kind) {
        case Kind::Fill:
            return c.quad.size.x > 0 && c.quad.size.y > 0 ? boxOf(c.quad) : PixelBox{};
        case Kind::Outline:
            return c.thickness > 0 ? boxOf(c.quad) : PixelBox{};
        case Kind::Picture: {
            // Keeps the picture of a still part from being let go as unused while it is on screen.
            if (endsWithSvg(c.text)) {
                if (auto it = pictures_.find(c.text + "@" + std::to_string(svgWidth(c.quad.size.x))); it != pictures_.end())
                    it->second.lastUse = frameCount_;
            }
            return boxOf(c.quad);
        }
        case Kind::Text: {
            if (c.text.empty()) return {};
            int wrapWidth = c.wrap ? std::max(1, static_cast<int>(c.quad.size.x)) : 0;
            const TextEntry* e = TextTexture(c.text, c.pointSize, wrapWidth, c.align, c.face);
            return e ? boxOf(TextQuad(*e, c.quad, c.align)) : PixelBox{};
        }
        case Kind::PushClip:
        case Kind::PopClip:
            break;
    }
    return {};
}

void Renderer::Measure(const DrawList& f, std::vector<DrawnItem>& out) {
    using Kind = DrawList::Kind;
    out.clear();
    out.reserve(f.commands.size());
    std::vector<PixelBox> stack;
    const PixelBox whole = WholeTarget();
    for (const DrawList::Command& c : f.commands) {
        const PixelBox clip = stack.empty() ? whole : stack.back();
        if (c.kind == Kind::PushClip)
            stack.push_back(ClipBox(c.quad).Intersect(clip));
        else if (c.kind == Kind::PopClip && !stack.empty())
            stack.pop_back();
        const bool draws = c.kind != Kind::PushClip && c.kind != Kind::PopClip;
        out.push_back({keyOf(c, clip), draws ? Touched(c).Intersect(clip) : PixelBox{}});
    }
}

void Renderer::Exec(const DrawList::Command& c) {
    using Kind = DrawList::Kind;
    switch (c.kind) {
        case Kind::Fill: FillQuad(c.quad, c.color); break;
        case Kind::Outline: OutlineQuad(c.quad, c.color, c.thickness); break;
        case Kind::Picture: DrawPicture(c.text, c.quad, c.color); break;
        case Kind::Text: DrawText(c.text, c.pointSize, c.quad, c.color, c.align, c.wrap, c.face); break;
        case Kind::PushClip: PushClip(c.quad); break;
        case Kind::PopClip: PopClip(); break;
    }
}

bool Renderer::CoversScreen(const Quad& q) {
    return q.center.x - q.size.x / 2 <= 0 && q.center.x + q.size.x / 2 >= static_cast<float>(Screen::width) &&
           q.center.y - q.size.y / 2 <= 0 && q.center.y + q.size.y / 2 >= static_cast<float>(Screen::height);
}

void Renderer::Present() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Letterbox lb = Letterbox::For(ow, oh);
    const bool partial = presentsInPart_ && !presentWhole_ && !presentAreas_.empty() && ow == presentedW_ &&
                         oh == presentedH_ && PresentAreas(lb, ow, oh);
    if (!partial) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_FRect dst{lb.offsetX, lb.offsetY, lb.scale * static_cast<float>(Screen::width),
                      lb.scale * static_cast<float>(Screen::height)};
        SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        presentedW_ = ow;
        presentedH_ = oh;
        ++presentsWhole_;
    }
    presentWhole_ = false;
    presentAreas_.clear();
}

bool Renderer::PresentAreas(const Letterbox& lb, int ow, int oh) {
    // The software renderer draws straight into the window's surface, which keeps what the last
    // present put there: only the changed areas are copied over and handed to the window system.
    // A part copies to the very pixels the whole copy gives only where it starts and ends on whole
    // pixels on both sides: the scale must be a small fraction p/q, and each area is widened to
    // blocks of q target pixels (p window pixels), with a block more around it for the blending.
    int p = 0, q = 0;
    for (int d = 1; d <= 8 && !p; ++d) {
        const long n = std::lround(static_cast<double>(lb.scale) * d);
        if (n > 0 && Screen::width % d == 0 && Screen::height % d == 0 &&
            std::abs(static_cast<double>(n) / d - static_cast<double>(lb.scale)) < 1e-6) {
            p = static_cast<int>(n);
            q = d;
        }
    }
    const int dx = static_cast<int>(lb.offsetX), dy = static_cast<int>(lb.offsetY);
    if (!p || static_cast<float>(dx) != lb.offsetX || static_cast<float>(dy) != lb.offsetY) return false;
    const int margin = p == q ? 0 : q;
    auto down = [q](int v) { return v >= 0 ? v / q * q : -((-v + q - 1) / q * q); };
    auto up = [q, &down](int v) { return down(v + q - 1); };
    const PixelBox window{0, 0, ow, oh};
    std::vector<SDL_Rect> shown;
    for (const PixelBox& a : MergeAreas(presentAreas_, 8)) {
        const PixelBox box =
            PixelBox{down(a.x0 - margin), down(a.y0 - margin), up(a.x1 + margin), up(a.y1 + margin)}.Intersect(WholeTarget());
        if (box.empty()) continue;
        const SDL_Rect src{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        const SDL_Rect dst{dx + box.x0 / q * p, dy + box.y0 / q * p, src.w / q * p, src.h / q * p};
        const PixelBox onWindow = PixelBox{dst.x, dst.y, dst.x + dst.w, dst.y + dst.h}.Intersect(window);
        if (onWindow.empty()) continue;
        SDL_RenderCopy(renderer_, target_, &src, &dst);
        shown.push_back(SDL_Rect{onWindow.x0, onWindow.y0, onWindow.x1 - onWindow.x0, onWindow.y1 - onWindow.y0});
    }
    SDL_RenderFlush(renderer_);
    // The window's surface may have gone (a resize the events have not told of yet): then the
    // frame is presented whole.
    if (!shown.empty() && SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) != 0)
        return false;
    ++presentsPartial_;
    return true;
}

bool Renderer::Screenshot(const fs::path& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Log::Error(why);
        return false;
    };
    // Not a frame with stretched stand-ins for pictures still to be made.
    for (int i = 0; (!drawn_ || !standIns_.empty()) && i < 4; ++i) Draw();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, Screen::width, Screen::height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return fail(std::string("cannot make the screenshot surface: ") + SDL_GetError());
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        SDL_FreeSurface(shot);
        return fail(std::string("cannot read the frame: ") + SDL_GetError());
    }
    // Encoded in memory, then written through the atomic write, so a reader never sees half a
    // picture. Pixels that do not compress still fit: PNG adds a few bytes per row and block.
    std::vector<uint8_t> png(static_cast<size_t>(shot->pitch) * static_cast<size_t>(shot->h) * 11 / 10 + (64 << 10));
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    rc = out ? IMG_SavePNG_RW(shot, out, 0) : -1;
    Sint64 written = out ? SDL_RWtell(out) : -1;
    if (out) SDL_RWclose(out);
    SDL_FreeSurface(shot);
    if (rc != 0 || written <= 0) return fail("cannot save " + path.string() + ": " + IMG_GetError());
    png.resize(static_cast<size_t>(written));
    std::string why;
    if (!Files::WriteFileAtomic(path, png, &why)) return fail("cannot save " + path.string() + ": " + why);
    return true;
}

void Renderer::CopyRotated(SDL_Texture* t, Vec2 center, Vec2 size, float rotation, Color c) {
    if (c.a == 0 || size.x <= 0 || size.y <= 0) return;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    float ty = static_cast<float>(Screen::height) - center.y;
    SDL_FRect dst{center.x - size.x / 2, ty - size.y / 2, size.x, size.y};
    // Design rotation is counter-clockwise with y up; SDL turns clockwise with y down.
    if (rotation == 0)
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
}

void Renderer::FillQuad(const Quad& q, Color c) {
    if (q.rotation != 0) {
        CopyRotated(white_, q.center, q.size, q.rotation, c);
        return;
    }
    if (c.a == 0 || q.size.x <= 0 || q.size.y <= 0) return;
    float ty = static_cast<float>(Screen::height) - q.center.y;
    SDL_FRect r{q.center.x - q.size.x / 2, ty - q.size.y / 2, q.size.x, q.size.y};
    if (c.a != 255 && q.size.x * q.size.y > 40000) {
        // Large see-through fills (an overlay's dimming) blend fastest as a plain copy of a ready
        // texture of their size: the renderer's own blended fill goes pixel by pixel.
        if (SDL_Texture* t = FillTexture(r, c)) {
            SDL_RenderCopyF(renderer_, t, nullptr, &r);
            return;
        }
    }
    // Upright rectangles are filled directly: far cheaper than stretching a one-pixel texture, and
    // opaque ones need no blending at all.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

SDL_Texture* Renderer::FillTexture(SDL_FRect& r, Color c) {
    // Clipped to the target first, so a screen-covering blocker makes a screen-sized texture.
    float x0 = std::max(0.0f, r.x), y0 = std::max(0.0f, r.y);
    float x1 = std::min(static_cast<float>(Screen::width), r.x + r.w);
    float y1 = std::min(static_cast<float>(Screen::height), r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    r = {std::round(x0), std::round(y0), std::round(x1 - x0), std::round(y1 - y0)};
    const int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    std::string key = "#fill " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(c.r) + "," +
                      std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUse = frameCount_;
        return it->second.texture;
    }
    // Opaque pixels under the texture's own see-through level: the software renderer blends one
    // level over a whole copy about twice as fast as a level per pixel.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
    Picture& p = pictures_[key];
    p.texture = SDL_CreateTextureFromSurface(renderer_, s);
    p.w = w;
    p.h = h;
    p.lastUse = frameCount_;
    p.vector = true;  // let go like a vector picture's size when no longer drawn
    SDL_FreeSurface(s);
    if (p.texture) {
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(p.texture, c.a);
    }
    return p.texture;
}

void Renderer::OutlineQuad(const Quad& q, Color c, float t) {
    if (t <= 0) return;
    float hw = q.size.x / 2, hh = q.size.y / 2;
    t = std::min({t, hw, hh});
    struct Edge {
        Vec2 offset, size;
    } edges[] = {{{0, hh - t / 2}, {q.size.x, t}},
                 {{0, -hh + t / 2}, {q.size.x, t}},
                 {{-hw + t / 2, 0}, {t, q.size.y - 2 * t}},
                 {{hw - t / 2, 0}, {t, q.size.y - 2 * t}}};
    for (const auto& e : edges) FillQuad({q.center + rotate(e.offset, q.rotation), e.size, q.rotation}, c);
}

Renderer::Picture* Renderer::LoadPicture(const std::string& name, const Quad& q) {
    bool svg = endsWithSvg(name);
    int width = svg ? svgWidth(q.size.x) : 0;
    std::string key = svg ? name + "@" + std::to_string(width) : name;
    auto it = pictures_.find(key);
    if (it != pictures_.end() && !it->second.pending) {
        it->second.lastUse = frameCount_;
        return it->second.texture ? &it->second : nullptr;
    }
    if (it == pictures_.end() && svg && pictures_.size() >= maxPictureEntries) DropUnusedPictures();

    Picture& p = pictures_[key];  // failures are remembered too, so a missing file warns once
    p.pending = false;
    p.lastUse = frameCount_;
    p.vector = svg;
    auto bytes = Files::ReadAsset(name);
    if (!bytes) {
        Log::Warning("missing picture " + name);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = nullptr;
    if (svg) {
        surface = IMG_LoadSizedSVG_RW(rw, width, 0);
        SDL_RWclose(rw);
    } else {
        surface = IMG_Load_RW(rw, 1);
    }
    if (!surface) {
        Log::Warning("cannot read picture " + name + ": " + IMG_GetError());
        return nullptr;
    }
    p.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    p.w = surface->w;
    p.h = surface->h;
    p.opaque = Opaque(surface);
    SDL_FreeSurface(surface);
    if (!p.texture) {
        Log::Warning("cannot upload picture " + name + ": " + SDL_GetError());
        return nullptr;
    }
    ++picturesMade_;
    if (svg) svgWidths_[name].insert(width);
    // A picture without see-through pixels (the table) is copied, not blended.
    SDL_SetTextureBlendMode(p.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    return &p;
}

Renderer::Picture* Renderer::StandIn(const std::string& name, int width) {
    auto widths = svgWidths_.find(name);
    if (widths == svgWidths_.end() || widths->second.empty()) return nullptr;
    // The next larger width shrinks best; else the largest there is.
    auto w = widths->second.lower_bound(width);
    const int use = w != widths->second.end() ? *w : *widths->second.rbegin();
    auto it = pictures_.find(name + "@" + std::to_string(use));
    if (it == pictures_.end() || !it->second.texture) return nullptr;
    it->second.lastUse = frameCount_;
    return &it->second;
}

void Renderer::DropUnusedPictures() {
    // Sizes met only in passing (a card growing or shrinking) go first; this frame's stay.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.vector && it->second.lastUse + 2 < frameCount_) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                if (size_t at = it->first.rfind('@'); at != std::string::npos)
                    if (auto w = svgWidths_.find(it->first.substr(0, at)); w != svgWidths_.end())
                        w->second.erase(std::atoi(it->first.c_str() + at + 1));
            }
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::DrawPicture(const std::string& picture, const Quad& q, Color tint) {
    if (endsWithSvg(picture)) {
        // A vector picture asked for at a width it has not been made at is drawn from a ready
        // width, stretched, until the width has held for three frames in a row: a card growing or
        // shrinking asks for a new width nearly every frame (a frame without an animation step in
        // between asks for the same), and making each would cost more than the frame. The
        // stand-in's place is drawn again next frame, so a width that holds is soon made.
        const int width = svgWidth(q.size.x);
        const std::string key = picture + "@" + std::to_string(width);
        auto it = pictures_.find(key);
        const bool made = it != pictures_.end() && !it->second.pending;
        if (!made) {
            Picture* other = StandIn(picture, width);
            if (other && it == pictures_.end() && pictures_.size() >= maxPictureEntries)
                DropUnusedPictures();  // keeps `other`, just used
            Picture& asked = pictures_[key];
            if (asked.askedIn != frameCount_) asked.heldFor = asked.askedIn + 1 == frameCount_ ? asked.heldFor + 1 : 1;
            asked.pending = true;
            asked.vector = true;
            asked.askedIn = frameCount_;
            asked.lastUse = frameCount_;
            if (other && asked.heldFor < 3) {
                CopyRotated(other->texture, q.center, q.size, q.rotation, tint);
                standIns_.push_back(boxOf(q));
                return;
            }
        }
    }
    if (Picture* p = LoadPicture(picture, q)) {
        Vec2 size = q.size;
        // A vector picture made for this width keeps its own aspect; a pixel off is drawn at the
        // picture's own size rather than stretched.
        if (p->vector && std::abs(static_cast<float>(p->w) - size.x) <= 1.5f &&
            std::abs(static_cast<float>(p->h) - size.y) <= 1.5f)
            size = {static_cast<float>(p->w), static_cast<float>(p->h)};
        CopyRotated(p->texture, q.center, size, q.rotation, tint);
    } else {
        FillQuad(q, tint);
    }
}

TTF_Font* Renderer::Font(int pointSize, TextFace face) {
    if (face == TextFace::Serif && serifPath_.empty()) face = TextFace::Sans;
    const std::string& path = face == TextFace::Serif ? serifPath_ : fontPath_;
    if (path.empty()) return nullptr;
    pointSize = std::clamp(pointSize, 4, 512);
    if (auto it = fonts_.find({face, pointSize}); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pointSize);
    if (!f && !fontWarned_) {
        fontWarned_ = true;
        Log::Error("cannot open font " + path + ": " + TTF_GetError());
    }
    fonts_[{face, pointSize}] = f;
    return f;
}

Renderer::TextEntry* Renderer::TextTexture(const std::string& text, int pointSize, int wrapWidth, TextAlign align,
                                           TextFace face) {
    std::string key = std::to_string(static_cast<int>(face)) + "|" + std::to_string(pointSize) + "|" +
                      std::to_string(wrapWidth) + "|" + std::to_string(static_cast<int>(align)) + "|" +
                      std::string(TextMetrics::Clip(text, TextMetrics::maxTextBytes));
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        // A text that could not be made is remembered too, so it is not tried again every frame.
        return it->second->texture ? &*it->second : nullptr;
    }
    TTF_Font* f = Font(pointSize, face);
    if (!f) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    const std::vector<std::string_view> pieces = DrawnPieces(text, wrapWidth);
    const std::string first(pieces.front());
    int fw = 0, fh = 0;
    // Wrapped text is made as wide as the wrap width, see-through where it has no glyphs, and
    // every see-through pixel costs a blend when drawn: a line that fits is made as one line, as
    // wide as its glyphs, and placed the same way in its box.
    const bool oneLine = pieces.size() == 1 &&
                         (wrapWidth <= 0 || (TTF_SizeUTF8(f, first.c_str(), &fw, &fh) == 0 && fw <= wrapWidth));
    if (oneLine) {
        s = TTF_RenderUTF8_Blended(f, first.c_str(), white);
    } else {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        if (wrapWidth > 0) {
            s = RenderPieces(f, pieces, wrapWidth, align);
        } else {
            // Broken at its line breaks only, in one go as SDL_ttf spaces them, as many as fill the height.
            std::string kept;
            const size_t rows = static_cast<size_t>(TextMetrics::maxHeight) / static_cast<size_t>(std::max(1, TTF_FontLineSkip(f)));
            for (size_t i = 0; i < pieces.size() && i < std::max<size_t>(1, rows); ++i) {
                if (i > 0) kept += '\n';
                kept += pieces[i];
            }
            s = TTF_RenderUTF8_Blended_Wrapped(f, kept.c_str(), white, 0);
        }
    }
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;  // none for a text of only spaces
    int w = s ? s->w : 0, h = s ? s->h : 0;
    if (s) SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    textLru_.push_front({key, t, w, h});
    textIndex_[key] = textLru_.begin();
    while (textLru_.size() > std::max<size_t>(1, maxTextEntries)) {
        if (textLru_.back().texture) SDL_DestroyTexture(textLru_.back().texture);
        textIndex_.erase(textLru_.back().key);
        textLru_.pop_back();
    }
    return t ? &textLru_.front() : nullptr;
}

float Renderer::WrappedHeight(std::string_view text, int pointSize, float width, TextFace face) {
    TTF_Font* f = Font(pointSize, face);
    if (!f) return 0;
    const int wrapWidth = std::max(1, static_cast<int>(width));
    // The pieces are stacked as drawn (RenderPieces), each as tall as it is made; an empty one is
    // a row of its own there.
    float height = 0;
    for (const std::string_view view : DrawnPieces(text, wrapWidth)) {
        if (height >= TextMetrics::maxHeight) break;
        const std::string line(view);
        int w = 0, h = 0;
        if (line.empty()) {
            h = TTF_FontLineSkip(f);
        } else if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0 || w > wrapWidth) {
            h = 0;
            if (SDL_Surface* part = TTF_RenderUTF8_Blended_Wrapped(f, line.c_str(), SDL_Color{255, 255, 255, 255},
                                                                   static_cast<Uint32>(wrapWidth))) {
                h = part->h;
                SDL_FreeSurface(part);
            }
        }
        height += static_cast<float>(h);
    }
    return std::min(height, TextMetrics::maxHeight);
}

void Renderer::DrawText(const std::string& text, int pointSize, const Quad& box, Color c, TextAlign align, bool wrap,
                        TextFace face) {
    if (text.empty() || c.a == 0) return;
    int wrapWidth = wrap ? std::max(1, static_cast<int>(box.size.x)) : 0;
    TextEntry* e = TextTexture(text, pointSize, wrapWidth, align, face);
    if (!e) return;
    Quad q = TextQuad(*e, box, align);
    CopyRotated(e->texture, q.center, q.size, q.rotation, c);
}

Quad Renderer::TextQuad(const TextEntry& e, const Quad& box, TextAlign align) const {
    float tw = static_cast<float>(e.w), th = static_cast<float>(e.h);
    float hw = box.size.x / 2;
    float x = align == TextAlign::Left ? -hw + tw / 2 : align == TextAlign::Right ? hw - tw / 2 : 0;
    return {box.center + rotate({x, 0}, box.rotation), {tw, th}, box.rotation};
}

void Renderer::PushClip(const Quad& q) {
    PixelBox r = ClipBox(q);
    if (!clips_.empty()) r = r.Intersect(clips_.back());
    clips_.push_back(r);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (clips_.empty() && region_ == WholeTarget()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelBox r = clips_.empty() ? region_ : clips_.back().Intersect(region_);
    if (r.empty()) {
        // Nothing visible: clip to a pixel outside the target.
        SDL_Rect none{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &none);
        return;
    }
    SDL_Rect sr{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    SDL_RenderSetClipRect(renderer_, &sr);
}

}  // namespace vm
