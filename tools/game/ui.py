"""Small builders for the scene file's canvas objects (RectTransform layout as on a
720-unit-wide portrait canvas) and camera aims."""
import math

WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.84, 0.3, 1]
BUTTON = [0.22, 0.42, 0.78, 1]
BACK_BUTTON = [0.45, 0.45, 0.5, 1]
# Opaque: a panel over another one must hide the labels under it.
PANEL = [0.06, 0.07, 0.13, 1]
DIM = [0, 0, 0, 0.55]


def look_at(pos, target):
    """Euler degrees (x down, y about the vertical) that aim +z from pos at target."""
    dx, dy, dz = (target[0] - pos[0], target[1] - pos[1], target[2] - pos[2])
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    yaw = round(yaw, 2)
    if yaw <= -180.0:  # signed angles run over (-180, 180]
        yaw += 360.0
    return [round(pitch, 2), yaw, 0.0]


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(margin=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * margin, -2 * margin]}


def obj(name, rect_component, components=(), children=(), active=True):
    o = {"name": name, "components": [rect_component] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, text, size, rect_component, color=WHITE, align="MiddleCenter", active=True, wrap=True):
    text_component = {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color,
                      "raycastTarget": False}
    if not wrap:
        text_component["wrap"] = False
    return obj(name, rect_component, [text_component], active=active)


def image(name, rect_component, sprite=None, color=WHITE, raycast=False, active=True, children=()):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return obj(name, rect_component, [c], children, active=active)


def button(name, text, handler, rect_component, color=BUTTON, font=32, active=True, children=(), panel=None,
           text_color=WHITE):
    """A button bound to a handler of the controller (or of the play panel)."""
    binding = {"type": "ControllerButton", "handler": handler}
    if panel:
        binding["panel"] = panel
    kids = [label("Text", text, font, stretch(), color=text_color)] + list(children)
    return obj(name, rect_component, [{"type": "Image", "sprite": "Button", "color": color}, {"type": "Button"},
                                      binding], kids, active=active)


def slider(name, handler, rect_component):
    return obj(name, rect_component, [
        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "fillRect": "@./FillArea/Fill",
         "handleRect": "@./HandleArea/Handle"},
        {"type": "ControllerButton", "handler": handler}], [
        # The whole track takes presses: a tap on it moves the handle there.
        image("Background", stretch(), "Bar", [0.25, 0.27, 0.35, 1], raycast=True),
        obj("FillArea", {"type": "RectTransform", "anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "pivot": [0.5, 0.5],
                         "anchoredPosition": [0, 0], "sizeDelta": [-20, 0]}, [],
            [image("Fill", stretch(), "Bar", GOLD)]),
        obj("HandleArea", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                           "anchoredPosition": [0, 0], "sizeDelta": [-20, 0]}, [],
            [image("Handle", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                              "anchoredPosition": [0, 0], "sizeDelta": [40, 0]}, "Knob", WHITE, raycast=True)]),
    ])


# Canvas units at the screen's bottom that the banner advert covers on every fit
# (50 pixels per 320 of screen width, whole banners only).
BANNER = 100
MODAL_MARGIN = 16  # canvas units kept free above and below a modal's box


def modal(name, title, height, children, active=False, width=620, title_children=()):
    """A panel that dims the game inside the safe area above the banner, with a framed
    box in the middle; on a screen too short for the box the whole panel shrinks."""
    box = obj("Box", rect(size=(width, height)), [{"type": "Image", "sprite": "Panel", "color": PANEL,
                                                   "raycastTarget": True}],
              [label("Heading", title, 40, rect(anchor=(0.5, 1), pos=(0, -24), size=(width - 40, 60)), color=GOLD)]
              + list(title_children))
    above_banner = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                    "anchoredPosition": [0, BANNER / 2], "sizeDelta": [0, -BANNER]}
    return obj(name, above_banner, [{"type": "Image", "color": DIM, "raycastTarget": True},
                                    {"type": "SafeAreaPanel", "designHeight": height + 2 * MODAL_MARGIN}],
               [box] + list(children), active=active)


def at_box(height, y_from_top, size, x=0):
    """A rect inside a modal's box, placed from the top of the box."""
    return rect(anchor=(0.5, 0.5), pos=(x, height / 2 - y_from_top - size[1] / 2), size=size)
