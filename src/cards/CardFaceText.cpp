/*
 * Lays out a card's effects as positioned elements without drawing them. Effects are sorted into
 * plain and combo lists, and a small writer then places them from left to right and line by line,
 * plain ones first. The elements point into the card's own effect lists, so they must not be used
 * after those lists change.
 */
#include "cards/CardFaceText.h"

#include "cards/BaseCard.h"

namespace {
bool IsGenreAbility(CardEffectEnum e) {
    return e == CardEffectEnum::Adventure || e == CardEffectEnum::Mystery || e == CardEffectEnum::Horror ||
           e == CardEffectEnum::Romance;
}

// One of the two pointers is set, and it tells Draw which form to write.
struct Effect {
    const GainCardEffect* gain = nullptr;
    const ORCardEffect* orEffect = nullptr;
};

class Writer {
public:
    Writer(CardFaceText& out, const FaceLayoutNumbers& n) : out_(out), n_(n) {}

    // A line that is still empty is not left, so repeated calls make no blank lines.
    void NewLine() {
        if (line_ == 0 || index_ > 0) {
            ++line_;
            index_ = 0;
        }
    }
    void Add(FaceElement e, bool large = false) {
        if (line_ == 0) line_ = 1;
        ++index_;
        e.line = line_;
        e.index = index_;
        const float k = static_cast<float>(index_);
        const float half = (n_.face.x - n_.Padding) / 2;
        e.size = {large ? n_.LargeWidth : n_.StandardWidth, n_.StandardLineSize};
        e.pos.x = large ? n_.Padding + n_.LargeWidth / 2 + (k - 1) * n_.StandardWidth - half
                        : n_.Padding + k * n_.StandardWidth - n_.StandardWidth / 2 - half;
        e.pos.y = n_.StandardLineSize / 2 + (n_.face.y / 2 - static_cast<float>(line_) * n_.StandardLineSize) -
                  n_.Padding;
        out_.elements.push_back(std::move(e));
        out_.lines = line_;
    }
    // Step 3: an either-or as icon, "Or", icon; a genre ability as one large icon; else one icon.
    void Draw(const Effect& fx) {
        auto icon = [&](CardEffectEnum kind, int amount) {
            FaceElement e;
            e.gain = fx.gain;
            e.orEffect = fx.orEffect;
            e.effect = kind;
            e.amount = amount;
            const bool large = IsGenreAbility(kind) && !fx.orEffect;
            if (large) {
                e.kind = FaceElement::Kind::LargeIcon;
                e.amount = 1;
            }
            Add(e, large);
        };
        if (fx.orEffect) {
            icon(fx.orEffect->effect, fx.orEffect->firstGain);
            FaceElement orText;
            orText.kind = FaceElement::Kind::Text;
            orText.text = "Or";
            orText.orEffect = fx.orEffect;
            Add(orText);
            icon(fx.orEffect->otherEnum, fx.orEffect->secondGain);
        } else {
            icon(fx.gain->effect, fx.gain->amount);
        }
    }
    bool Empty() const { return out_.elements.empty(); }

private:
    CardFaceText& out_;
    const FaceLayoutNumbers& n_;
    int line_ = 0;
    int index_ = 0;
};
}  // namespace

CardFaceText SetCardsText(const BaseCard& card, const FaceLayoutNumbers& n) {
    CardFaceText out;
    std::vector<Effect> plain, combo;
    for (const GainCardEffect& g : card.gainEffects) (g.themeComboEffect ? combo : plain).push_back({&g, nullptr});
    for (const ORCardEffect& o : card.orEffects) (o.themeComboEffect ? combo : plain).push_back({nullptr, &o});
    // Combos count too: one plain effect and three combos make the face compact, yet no "&" is
    // written.
    out.compact = plain.size() + combo.size() > 3;

    Writer w(out, n);
    for (size_t i = 0; i < plain.size(); ++i) {
        // Four plain effects give "first & second" on one line, then the third and fourth on their
        // own lines.
        if (i == 1 && out.compact) {
            FaceElement amp;
            amp.kind = FaceElement::Kind::Text;
            amp.text = "&";
            w.Add(amp);
        } else if (i > 0) {
            w.NewLine();
        }
        w.Draw(plain[i]);
    }
    for (const Effect& fx : combo) {
        if (!w.Empty()) w.NewLine();
        FaceElement symbol;
        symbol.kind = FaceElement::Kind::GenreSymbol;
        symbol.theme = card.theme;
        symbol.gain = fx.gain;
        symbol.orEffect = fx.orEffect;
        w.Add(symbol);
        w.Draw(fx);
    }
    for (const GainCardEffect& b : card.buyEffects) out.buySymbol = std::make_pair(b.effect, b.amount);
    return out;
}
