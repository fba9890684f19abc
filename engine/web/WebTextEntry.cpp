/*
 * Mirrors the game's focused text field in the page's HTML input box and carries typing back. The
 * browser's listeners only set flags on Module.ballpusherEntry; Sync reads and clears them once a
 * frame and passes the result to the field. FocusIfOverField may show a field early, and shown_
 * with waitFrames_ then keeps the box up until the game focuses it. Install must run first:
 * without that shared state the other calls do nothing.
 */
#include "engine/web/WebTextEntry.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/Object.h"
#include "engine/components/InputField.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"

namespace eng {
namespace {

// The box (#text-entry in the page) and what happened to it since the last frame.
EM_JS(void, EntryInstall, (), {
    var box = document.getElementById('text-entry');
    if (!box) return;
    var s = Module.ballpusherEntry = { box: box, changed: false, ended: false, ours: false };
    box.addEventListener('input', function() { s.changed = true; });
    box.addEventListener('keydown', function(e) {
        if (e.key === 'Enter') {
            e.preventDefault();
            s.ended = true;
        }
    });
    // The player closed the keyboard or went elsewhere; a blur of our own says nothing.
    box.addEventListener('blur', function() { if (!s.ours) s.ended = true; });
});

// Setting the value from script raises no input event, so only the player's typing sets changed.
// Both flags are cleared so that nothing left from the previous field reaches this one.
EM_JS(void, EntryShow, (const char* text, int masked, int limit), {
    var s = Module.ballpusherEntry;
    if (!s) return;
    s.box.type = masked ? 'password' : 'text';
    s.box.value = UTF8ToString(text);
    if (limit > 0) s.box.maxLength = limit; else s.box.removeAttribute('maxlength');
    s.changed = false;
    s.ended = false;
    if (document.activeElement !== s.box) s.box.focus({ preventScroll: true });
});

// blur() runs its listener before it returns, so ours is needed only round that call.
EM_JS(void, EntryHide, (), {
    var s = Module.ballpusherEntry;
    if (!s) return;
    s.ours = true;
    s.box.blur();
    s.ours = false;
    s.box.value = '';
    s.changed = false;
    s.ended = false;
});

// The box's text when it changed since the last call (malloc'd, for the caller to
// free), else null.
EM_JS(char*, EntryTakeText, (), {
    var s = Module.ballpusherEntry;
    if (!s || !s.changed) return 0;
    s.changed = false;
    var length = lengthBytesUTF8(s.box.value) + 1;
    var out = _malloc(length);
    stringToUTF8(s.box.value, out, length);
    return out;
});

EM_JS(void, EntrySetText, (const char* text), {
    var s = Module.ballpusherEntry;
    if (s) s.box.value = UTF8ToString(text);
});

EM_JS(int, EntryTakeEnded, (), {
    var s = Module.ballpusherEntry;
    if (!s || !s.ended) return 0;
    s.ended = false;
    return 1;
});

// Climbs from the node hit to the nearest InputField, as the hit may be a child of it. A read-only
// field ends the search with null; no field further up is tried.
InputField* FieldAt(const UiTree& tree, const Vec2& pixel) {
    const UiNode* hit = UiInput::HitTest(tree, pixel);
    for (Transform* t = hit ? &hit->object->transform() : nullptr; t; t = t->parent())
        if (auto* field = t->gameObject().GetComponent<InputField>()) return field->readOnly ? nullptr : field;
    return nullptr;
}

}  // namespace

void WebTextEntry::Install() { EntryInstall(); }

void WebTextEntry::FocusIfOverField(const UiTree& tree, const Vec2& pixel) {
    InputField* field = FieldAt(tree, pixel);
    if (!field || field == shown_) return;
    shown_ = field;
    waitFrames_ = kFocusFrames;
    EntryShow(field->text().c_str(), field->isMasked() ? 1 : 0, field->characterLimit);
}

void WebTextEntry::Sync(UiInput& input) {
    InputField* field = input.focusedField();
    // With no field focused, three calls count 4 down to 1 and return; the fourth reaches 0, falls
    // through and hides the box.
    if (field == shown_) waitFrames_ = 0;
    else if (!field && waitFrames_ > 0 && --waitFrames_ > 0) return;  // the game has yet to focus it
    // A field shown early already equals shown_ here, so it is not shown again, which would
    // overwrite what was typed meanwhile.
    if (field != shown_) {
        shown_ = field;
        if (field) EntryShow(field->text().c_str(), field->isMasked() ? 1 : 0, field->characterLimit);
        else EntryHide();
        return;
    }
    if (!field) return;
    // Text is taken before the end is handled, so letters typed just before Enter reach the field
    // ahead of Submit.
    if (char* taken = EntryTakeText()) {
        const std::string typed(taken);
        std::free(taken);
        field->SetText(typed);
        if (field->text() != typed) EntrySetText(field->text().c_str());  // what the field refused goes
    }
    if (EntryTakeEnded()) {
        input.Submit();
        shown_ = nullptr;
        EntryHide();
    }
}

}  // namespace eng
