#pragma once

#include <optional>

namespace tirvex {

// The popup's stacking places 1..7 are bits 0..6 of a shared mask; place 8 is shared by any
// number of popups and never marked.
constexpr int kAlertPlaces = 7;
constexpr int kAlertOverflowPlace = 8;

// Takes the lowest free place and marks it; 8 when all seven are taken.
int AllocateAlertSlot(unsigned& taken);
// Frees a place taken by AllocateAlertSlot (place 8 frees nothing).
void FreeAlertSlot(unsigned& taken, int place);

// What the platform offers the popup: 0 plain back colour, 1 gradients, 2 gradients and window opacity.
enum class AlertGraphics { Plain = 0, Gradient = 1, Layered = 2 };

// The popup's tick machine, one tick per timer event. Positions and sizes are in twips.
class AlertTicker {
public:
    // What a tick asks of the window besides its new top.
    struct Effects {
        std::optional<bool> topmost;     // SetTopmost(on/off)
        std::optional<int> transparency; // SetOpacity(percent)
        bool close = false;
    };

    // Placed just under the work area, out of sight.
    void open(int workAreaBottom, int screenHeight);
    void setPlace(int place) { place_ = place; }

    // displaySeconds > 0 rests that long (100 ticks a second); 0 holds until a click;
    // below 0 holds until code closes it.
    void setDisplay(int displaySeconds);
    // Fade mode puts the window at its place at once, fully transparent; slide mode rises from below.
    // Returns the effects of starting (fade mode: opacity 100 % transparent and topmost).
    Effects start(bool fade);

    Effects tick();

    // A click or code: the rest ends at the next tick.
    void closeSoon() { ticksLeft_ = 0; }
    // A click closes unless the popup waits for code.
    void click() {
        if (!codeCloseOnly_) ticksLeft_ = 0;
    }

    int target() const;

    int top = 0;     // window top
    int height = 2000;

    int ticksLeft() const { return ticksLeft_; }
    int slideStep() const { return step_; }
    int transparency() const { return step_; }
    int place() const { return place_; }
    int workAreaBottom() const { return workAreaBottom_; }
    bool arrived() const { return arrived_; }
    bool held() const { return held_; }
    bool codeCloseOnly() const { return codeCloseOnly_; }
    bool fadeMode() const { return fade_; }

private:
    Effects slideTick();
    Effects fadeTick();

    int ticksLeft_ = 0;
    int step_ = 0;  // slide: twips per tick; fade: transparency in percent
    int workAreaBottom_ = 0;
    int screenHeight_ = 0;
    bool arrived_ = false;
    int place_ = 0;
    bool held_ = false;
    bool codeCloseOnly_ = false;
    bool fade_ = false;
};

// Transparency percent to the window's alpha 0..255 (halves to even); none when out of range.
std::optional<int> AlertAlpha(int transparencyPercent);

}  // namespace tirvex
