/*
 * Forwards each call to the page's script and turns its int answers into bools; no state is kept
 * here.
 */
#include "hosts/web/PageStorage.h"

#include "hosts/web/PageCalls.h"

namespace dash {

void PageStorage::open() {
    dash_storage_open(kFolder);
}

bool PageStorage::ready() const {
    return dash_storage_ready() != 0;
}

void PageStorage::save() {
    dash_storage_save();
}

bool PageStorage::failed() const {
    return dash_storage_failed() != 0;
}

}  // namespace dash
