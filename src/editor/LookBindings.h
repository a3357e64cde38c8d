#pragma once

#include "model/Look.h"
#include "model/Store.h"
#include "ui/Binding.h"

// Bindings of the editor's knobs and switches to one field of the working
// look. Each read takes the field from the store's look; each write sets the
// whole look with only that field changed through Store::setLook (no undo
// entry, no blend, the debounced save).
namespace LookBindings {

template <class T>
Binding<T> field(Store& store, T Look::*member) {
    return Binding<T>([&store, member] { return store.look().*member; },
                      [&store, member](const T& value) {
                          Look look = store.look();
                          look.*member = value;
                          store.setLook(look);
                      });
}

}  // namespace LookBindings
