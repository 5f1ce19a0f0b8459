/*
 * Registers the component with its world's Navigation while attached; rebuild() only passes on a
 * request, and does nothing while detached.
 */
#include "engine/navigation/NavSurface.h"

#include "engine/navigation/Navigation.h"

namespace dash {

void NavSurface::rebuild() {
    if (navigation_) navigation_->surfaceChanged(*this);
}

void NavSurface::onAttached() {
    navigation_ = &world().service<Navigation>();
    navigation_->surfaceAttached(*this);
}

void NavSurface::onDetached() {
    if (navigation_) navigation_->surfaceDetached(*this);
    navigation_ = nullptr;
}

}  // namespace dash
