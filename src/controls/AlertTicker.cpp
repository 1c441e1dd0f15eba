/*
 * Runs an alert popup through its life: it comes in, rests and leaves, by sliding or by fading.
 * open resets all state, so the place is set after it and before start, whose target and step
 * depend on it. Both modes turn on ticksLeft_: while it is above zero the popup comes in and
 * rests, and at zero it leaves and in the end asks to be closed. The stacking places come from a
 * bit mask that the caller keeps.
 */
#include "controls/AlertTicker.h"

#include <algorithm>
#include <cmath>

namespace tirvex {

int AllocateAlertSlot(unsigned& taken) {
    for (int place = 1; place <= kAlertPlaces; ++place) {
        const unsigned bit = 1u << (place - 1);
        if (!(taken & bit)) {
            taken |= bit;
            return place;
        }
    }
    return kAlertOverflowPlace;
}

void FreeAlertSlot(unsigned& taken, int place) {
    if (place >= 1 && place <= kAlertPlaces) taken &= ~(1u << (place - 1));
}

std::optional<int> AlertAlpha(int transparencyPercent) {
    // nearbyint rounds halves to even under the default rounding mode.
    const double alpha = std::nearbyint((100 - transparencyPercent) / 100.0 * 255.0);
    // Fading out ends at 102 percent, where alpha would be -5; that is out of range, so none is
    // returned.
    if (alpha < 0 || alpha > 255) return std::nullopt;
    return int(alpha);
}

void AlertTicker::open(int workAreaBottom, int screenHeight) {
    *this = AlertTicker();
    workAreaBottom_ = workAreaBottom;
    screenHeight_ = screenHeight;
    top = workAreaBottom;
}

void AlertTicker::setDisplay(int displaySeconds) {
    if (displaySeconds > 0) {
        ticksLeft_ = displaySeconds * 100;
        return;
    }
    // A held popup keeps one tick that is not counted down, until click or closeSoon sets it to
    // zero.
    held_ = true;
    ticksLeft_ = 1;
    if (displaySeconds < 0) codeCloseOnly_ = true;
}

int AlertTicker::target() const { return workAreaBottom_ - height * place_; }

AlertTicker::Effects AlertTicker::start(bool fade) {
    Effects e;
    fade_ = fade;
    if (fade) {
        step_ = 100;
        top = std::max(target(), 0);
        e.transparency = step_;
        e.topmost = true;
    } else {
        step_ = place_ == 1 ? 50 : 100;
    }
    return e;
}

AlertTicker::Effects AlertTicker::tick() { return fade_ ? fadeTick() : slideTick(); }

AlertTicker::Effects AlertTicker::slideTick() {
    Effects e;
    const int goal = target();
    if (ticksLeft_ > 0) {
        if (top > 0 && top > goal) {
            top -= step_;
            return e;
        }
        if (!arrived_) {
            // A step may overshoot, so the window is set exactly on its goal, or at 0 when the
            // goal lies above the screen.
            top = std::max(goal, 0);
            arrived_ = true;
            e.topmost = true;
        }
        if (!held_) --ticksLeft_;
        return e;
    }
    if (top > screenHeight_) {
        e.close = true;
        return e;
    }
    if (arrived_) {
        arrived_ = false;
        e.topmost = false;
    }
    top += step_;
    return e;
}

AlertTicker::Effects AlertTicker::fadeTick() {
    Effects e;
    if (ticksLeft_ > 0) {
        if (step_ > 0) {
            step_ -= 2;
            e.transparency = step_;
        } else if (!held_) {
            --ticksLeft_;
        }
        return e;
    }
    if (step_ <= 100) {
        step_ += 2;
        e.transparency = step_;
    } else {
        e.close = true;
    }
    return e;
}

}  // namespace tirvex
