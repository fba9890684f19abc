#include "engine/web/WebStorage.h"

#include <emscripten.h>

#include "engine/Application.h"

namespace eng {

void WebStorage::Install() { Application::SetDataWrittenHook(&WebStorage::Persist); }

void WebStorage::Persist() {
    EM_ASM({
        var s = Module.ballpusherStorage;
        if (!s) return;
        if (s.busy) {
            s.again = true;
            return;
        }
        var copy = function() {
            s.again = false;
            FS.syncfs(false, function(error) {
                if (error) console.warn('ballpusher: saves not stored: ' + error);
                else s.stored++;
                s.busy = false;
                if (s.again) {
                    s.busy = true;
                    copy();
                }
            });
        };
        // Once the program has given the page back: a write may be asked for in the
        // middle of a store's transaction, whose files are whole only at its end.
        s.busy = true;
        setTimeout(copy, 0);
    });
}

}  // namespace eng
