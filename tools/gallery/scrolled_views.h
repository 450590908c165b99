// The scrolled views of the gallery's windows: each moved by its own scroll bar or strip selector, as a
// player moves it, to stops part-way along its content.
#pragma once

#include <string>
#include <vector>

class GameGui;
class Selector;
class Slider;
class ViewportFrame;

namespace gallery {

// Where a view is drawn besides where its window opens it: one step of its control along the content,
// half a page on, and the end.
enum class ScrollStop { kOneStep, kHalfPage, kEnd };
inline constexpr ScrollStop kScrollStops[] = {ScrollStop::kOneStep, ScrollStop::kHalfPage, ScrollStop::kEnd};
// "one-step", "half-page", "end".
const char* StopName(ScrollStop stop);

// One view and the control that scrolls it: a scroll bar or a strip's selector.
class ScrolledView {
public:
    ScrolledView(ViewportFrame* view, Slider* slider, Selector* selector);

    // Whether its content is longer than the view (in the direction it scrolls).
    bool Scrolls() const;
    // Moves the control to the stop, counted from where the window opened the view towards the content's
    // farther end; false when the stop is where the last stop moved to (a content too short for both).
    bool MoveTo(ScrollStop stop);
    // Back to where the window opened the view.
    void Restore();

private:
    int Value() const;
    int Max() const;
    void Set(int value);
    // The content's offset in the view, along the direction it scrolls.
    int Offset() const;
    int Page() const;

    ViewportFrame* view_;
    Slider* slider_;
    Selector* selector_;
    int start_;
    int drawn_;  // the value of the last stop moved to
};

// The scrolled views of the gallery's window of that name; none for a window without one.
std::vector<ScrolledView> ScrolledViewsOf(GameGui& gui, const std::string& window);

}  // namespace gallery
