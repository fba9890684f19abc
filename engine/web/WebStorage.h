#pragma once
// The save folder of the browser build: the page mounts it on the browser's
// IndexedDB and loads it before the program starts (pre.js); every file written in
// full is then copied back to IndexedDB. A write while a copy is under way is
// carried by one more copy once that one ends, so the newest files always arrive.
// A copy starts once the program has returned to the page, so a file being written
// when the copy is asked for has been closed by then.
namespace eng {

class WebStorage {
public:
    // Hooks the copy to Application::DataWritten.
    static void Install();
    // Starts (or queues) a copy of the save folder to the browser's storage.
    static void Persist();
};

}  // namespace eng
