#pragma once
// Brings a loaded scene to a named moment before the screenshot mode takes its
// picture. The engine knows no moments of play; the program hands one in.
#include <string>
#include <string_view>

namespace eng {

class Scene;

class PictureStager {
public:
    virtual ~PictureStager() = default;
    // Called once the scene has run its first frame; false with `error` set when
    // the moment cannot be staged in this scene.
    virtual bool Begin(std::string_view name, Scene& scene, std::string& error) = 0;
    // Called after every frame until it returns true: the moment is on screen.
    virtual bool Ready() = 0;
};

}  // namespace eng
