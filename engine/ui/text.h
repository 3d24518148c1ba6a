// A UI text: a string laid out in the element's rectangle by the text module,
// in canvas units (font size is canvas units per em), with alignment,
// wrapping, line spacing, best fit and rich text. The colour (times the tint)
// is the text's colour; colour tags of rich text override it.
#pragma once

#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class FontAtlas;

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool richText = true;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
  bool bestFit = false;
  float minSize = 10;
  float maxSize = 40;
  // The atlas to draw with; the game's shared atlas when unset (tests give their own).
  FontAtlas* atlas = nullptr;

  void setText(std::string value) { text = std::move(value); }

  void buildMesh(const UiRect& rect, UiMesh& out) const override;
  const Texture* texture() const override;
  // The unwrapped extent of the text at its font size.
  Vec2 preferredSize() const override;
  // The layout of the last draw (for tests and for effects that follow glyphs).
  const TextLayout& lastLayout() const { return layout_; }

  template <class Table>
  static void describeFields(Table& t) {
    Graphic::describeFields(t);
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("richText", &Text::richText);
    t.field("horizontalOverflow", &Text::horizontalOverflow);
    t.field("verticalOverflow", &Text::verticalOverflow);
    t.field("bestFit", &Text::bestFit);
    t.field("minSize", &Text::minSize);
    t.field("maxSize", &Text::maxSize);
  }

 private:
  FontAtlas& font() const;
  TextSettings settings() const;
  // Lays out again when the text, its settings, the rectangle or the atlas page changed.
  void refresh(const UiRect& rect) const;

  mutable TextLayout layout_;
  mutable std::string laidText_;
  mutable TextSettings laidSettings_;
  mutable UiRect laidRect_;
  mutable bool laidOut_ = false;
};

}  // namespace engine
