#!/usr/bin/env python3
"""Writes scenes/game.json: the machine scene with everything the controller needs
around it (managers, cameras, lights, the canvas with every panel and control).

    tools/game/build_game.py            # writes scenes/game.json
    tools/game/build_game.py --check    # fails when scenes/game.json is stale

The machine itself is included from scenes/machine.json, minus its stand-in
controller, its plain camera and its sun; the collection view is included from
scenes/menus_collection.json under the canvas. The world ranking panel is copied
from tests/ranking/world_ranking_panel.json, the layout its tests exercise.
"""
import argparse
import json
import os
import sys

import machine_places
import panels
import ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = os.path.join(ROOT, "scenes")
OUT = os.path.join(SCENES, "game.json")
RANKING_PANEL = os.path.join(ROOT, "tests", "ranking", "world_ranking_panel.json")

# By Ball::TYPE: the machine's ball materials are named "Ball_<type>".
BALL_TYPES = ["Blue", "Red", "Purple", "Black", "Gold", "Green", "Blue_light", "Red_light", "Purple_light",
              "Black_light", "Gold_light", "Green_light", "Skelton", "Fire", "Dark"]
# The ball pictures of the result panel and the history, by Ball::TYPE: the collection's
# ball icons (gold balls are the orange ones; fire and dark balls borrow the lit red and
# black ones). The "Ball_<type>" sprites are the ball surface patterns, not pictures of a ball.
BALL_PICTURES = ["blue", "red", "purple", "black", "orange", "green", "blue_L", "red_L", "purple_L", "black_L",
                 "orange_L", "green_L", "skelton", "red_L", "black_L"]
# By Constants::Value::WinType; amounts without their own picture show the blank one.
WIN_TYPE_PICTURES = ["odd50", "odd100", "odd200", "odd300", "odd400", "odd500", "odd1000", "odd2000", "JP", "SJP", "EXJP"]
SE_CLIPS = ["GET_NOMAL", "GET_ColorBall", "GO_JPC", "GO_JPC_WIN", "GO_JPC_BLOCK", "GO_JPC_JP", "GO_JPC_SJPC",
            "GO_SJPC_SJP", "GO_SJPC_EXJPC", "GO_EXJPC_EXJP"]
# The machine's own noises, played from the physics' contacts.
PHYSICAL_CLIPS = ["BallHit", "FieldHit", "Shot", "Drop"]
BGM_CLIPS = ["NOMAL", "JPC", "SJPC", "EXJPC", "JPCWinPay", "JPWinPay", "EXJPWinPay", "JPWinAni"]
# Floating words by index: colour holes of the coloured-ball wheel and of the second
# wheel (red to gold), a coloured ball leaving play (x2 to x5), the tenfold hole.
WORD_PICTURES = (["Ball_Red", "Ball_Purple", "Ball_Black", "Ball_Gold"] * 2 + ["odd2", "odd3", "odd4", "odd5", "odd10"])
# Sub-camera views: (controller field, machine object it looks at, board, camera
# offset from it: sideways, up, towards the player).
VIEWS = [
    ("m_objCameraLCB", "LotColorBallAssembly", "L", (0.0, 2.0, 1.5)),
    ("m_objCameraLot2", "Lot2Assembly", "R", (0.0, 2.0, 1.5)),
    ("m_objCameraJPC", "JPC_kuruunAssembly", "L", (0.0, 3.3, 1.4)),
    ("m_objCameraSJPC1", "SJPC_step1Assembly", "L", (0.0, 2.3, 1.8)),
    # From the side: the first step's wheel stands over the second one's front.
    ("m_objCameraSJPC2", "SJPC_step2Assembly", "L", (-2.8, 2.05, 0.0)),
    ("m_objCameraEXJPC", "EXJP_kuruun_EXJPAssembly", "L", (0.0, 1.6, 1.3)),
]
VIEW_TEXTURE = 256  # pixels a side
# The world ranking's sub-panels that the controller places (their names in the panel file).
RANKING_SUB_PANELS = ["Enter", "Wait", "Menu", "Mode", "Standard", "Multiple"]
JP_HISTORY_ROWS = 10
BUTTON_LABEL_MARGIN = 16  # canvas units of a button left free round its label
RANKING_LIST_LEAST = 240  # canvas units of a ranking board's list on the shortest screen
CHANCE_WALLS = 18


def sprite(path, w, h):
    return {"texture": path, "rect": [0, 0, w, h]}


def assets():
    sprites = {"Button": sprite("Image/UI/Button", 256, 96), "Panel": sprite("Image/UI/Panel", 256, 256),
               "Knob": sprite("Image/UI/Knob", 64, 64), "Bar": sprite("Image/UI/Bar", 256, 32),
               "DMY": sprite("Image/DMY", 256, 256), "ALL": sprite("Image/SAFE", 256, 256),
               "NEXT": sprite("Image/NEXT", 256, 256),
               "CautionFlash": sprite("Image/Caution/Flash", 256, 256)}
    for t in BALL_TYPES:
        sprites["Ball_" + t] = sprite("Image/Ball/" + t, 128, 64)
    for t, picture in zip(BALL_TYPES, BALL_PICTURES):
        sprites["BallPicture_" + t] = sprite("Image/CustomItem/item_ball_" + picture, 128, 128)
    for name in ["odd2", "odd3", "odd4", "odd5", "odd10", "odd50", "odd100", "odd200", "odd300", "odd400", "odd500",
                 "odd1000", "odd2000", "JPC", "SJPC", "EXJPC", "JP", "SJP", "EXJP"]:
        sprites[name] = sprite("Image/" + name, 256, 256)
    textures = {"Caution_JPC": "Image/Caution/JPC", "Caution_SJPC": "Image/Caution/SJPC",
                "Caution_EXJPC": "Image/Caution/EXJPC"}
    for field, *_ in VIEWS + [("m_objCameraJPCBall", None, "R")]:
        textures[view_texture(field)] = {"width": VIEW_TEXTURE, "height": VIEW_TEXTURE}
    clips = {}
    for name in SE_CLIPS:
        clips["SE_" + name] = "Sound/SE/" + name
    for name in BGM_CLIPS:
        clips["BGM_" + name] = "Sound/BGM/" + name
    for name in PHYSICAL_CLIPS:
        clips["PHYS_" + name] = "Sound/Physical/" + name
    return {
        "textures": textures,
        "sprites": sprites,
        "audioClips": clips,
        "materials": {"Sky": {"color": [0.55, 0.65, 0.85, 1], "floats": {"_Rotation": 0}},
                      # Dark until the lamps' controller lights it; each lamp glows on its own copy.
                      "CabinetLamp": {"color": "#181820", "emission": True, "emissionColor": "#000000"}},
    }


def view_texture(field):
    return "View_" + field[len("m_objCamera"):]


# ---- world objects ---------------------------------------------------------------


def main_camera(places):
    """The player's view and the viewpoints the controller glides it between."""
    nomal_pos = [0.0, 3.4, 3.6]
    jpc = machine_places.find(places, "JPC_kuruunAssembly")
    sjpc = machine_places.find(places, "SJPC_step1Assembly")
    exjpc = machine_places.find(places, "EXJP_kuruun_roundAssembly")
    pay = machine_places.find(places, "RobotWin")

    def view_of(target, back, up):
        pos = [round(target[0], 3), round(target[1] + up, 3), round(target[2] + back, 3)]
        return pos, ui.look_at(pos, target)

    # From almost straight above: the second wheel stands between the player and the JPC
    # wheel, and the whole wheel with its holes, its two carrying rings and the ball must fit
    # the screen's width.
    jpc_pos, jpc_rot = view_of(jpc, 1.05, 9.3)
    sjpc_pos, sjpc_rot = view_of(sjpc, 2.7, 3.8)
    exjpc_pos, exjpc_rot = view_of(exjpc, 3.6, 2.8)
    # The field with the payout devices above its back edge.
    pay_pos = [0.0, 4.4, 2.4]
    pay_rot = ui.look_at(pay_pos, [0.0, 0.6, pay[2] + 1.4])
    return {
        "name": "Main Camera", "tag": "MainCamera", "position": nomal_pos, "rotation": [38.0, 180.0, 0.0],
        "components": [
            {"type": "Camera", "fieldOfView": 60.0, "clearFlags": "Skybox", "farClipPlane": 100.0},
            {"type": "AudioListener"},
            # The design's 9:16 picture, whole, on any screen: bars beside it on a tablet,
            # above and below it on a tall phone, so the front edge and the get pockets
            # stand clear of the bottom buttons on both.
            # On a tablet the play buttons and the banner take a fifth of the height: the
            # picture rises above them by an eighth (the front edge stands at a fifth).
            {"type": "Camera3DAspectFix", "baseWidth": 9, "baseHeight": 16, "raiseWhenWide": 0.125},
            # Then the fits of the field of view, on the part of the screen the camera
            # draws into: the design's own ratio, so a 16:9 phone's view stays as it was
            # tuned; within the letterbox they leave the view as it is on every screen.
            {"type": "CameraAdjuster3D", "BaseAspectWidth": 9, "BaseAspectHeight": 16},
            {"type": "MainCamera", "speed": 3.0,
             "NomalPos": nomal_pos, "NomalRotation": [38.0, 180.0, 0.0],
             "JPCPos": jpc_pos, "JPCRotation": jpc_rot,
             "SJPCPos": sjpc_pos, "SJPCRotation": sjpc_rot,
             "EXJPCPos": exjpc_pos, "EXJPCRotation": exjpc_rot,
             "JPPayPos": pay_pos, "JPPayRotation": pay_rot},
        ],
    }


def sub_cameras(places):
    """Cameras drawing the wheels into the textures the camera boards show."""
    cams = []
    for field, target_name, _, (side, up, back) in VIEWS:
        target = machine_places.find(places, target_name)
        pos = [round(target[0] + side, 3), round(target[1] + up, 3), round(target[2] + back, 3)]
        cams.append({"name": "Cam" + field[len("m_objCamera"):], "position": pos, "rotation": ui.look_at(pos, target),
                     "components": [{"type": "Camera", "fieldOfView": 50.0, "depth": -1, "clearFlags": "SolidColor",
                                     "backgroundColor": [0.02, 0.02, 0.05, 1],
                                     "targetTexture": view_texture(field)}]})
    return {"name": "SubCameras", "children": cams}


def lights():
    return {"name": "Lights", "children": [
        {"name": "LightAll", "rotation": [50.0, 150.0, 0.0],
         "components": [{"type": "Light", "lightType": "Directional", "color": [1.0, 0.93, 0.82, 1],
                         "intensity": 1.0}]},
        # Coloured lamps over the field's front corners, as the cabinet's marquee lights
        # would throw them; out of reach of the chance wheels, which keep their own light.
        {"name": "LightCabinetPink", "position": [-2.6, 2.2, 0.8],
         "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.45, 0.75, 1], "intensity": 0.55,
                         "range": 5.0}]},
        {"name": "LightCabinetCyan", "position": [2.6, 2.2, 0.8],
         "components": [{"type": "Light", "lightType": "Point", "color": [0.45, 0.85, 1, 1], "intensity": 0.55,
                         "range": 5.0}]},
        {"name": "LightJPC", "position": [4.5, 6.0, -7.0],
         "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.45, 0.3, 1], "intensity": 0.0,
                         "range": 9.0}]},
        {"name": "LightJPPay", "position": [0.0, 5.0, -1.0],
         "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.9, 0.5, 1], "intensity": 0.0,
                         "range": 8.0}]},
    ]}


# The cabinet lamps LightControler drives, in LightKind order: round the field (left
# and right on the front aprons, back over the back wall), the front frame, the three
# play buttons and the bet button on the aprons, the back board's panel.
# (name, position, size)
LAMPS = [
    ("LampL", [-1.71, -0.24, 1.236], [2.9, 0.05, 0.012]),
    ("LampU", [0.0, 0.735, -1.48], [6.0, 0.04, 0.012]),
    ("LampR", [1.71, -0.24, 1.236], [2.9, 0.05, 0.012]),
    ("LampFrame", [0.0, -0.097, 1.236], [6.0, 0.016, 0.012]),
    ("LampBtnL", [-2.3, -0.34, 1.236], [0.16, 0.06, 0.012]),
    ("LampBtnM", [-1.71, -0.34, 1.236], [0.16, 0.06, 0.012]),
    ("LampBtnR", [-1.12, -0.34, 1.236], [0.16, 0.06, 0.012]),
    ("LampBtnBet", [1.71, -0.34, 1.236], [0.3, 0.06, 0.012]),
    ("LampPanel", [1.5, 3.0, -14.1], [20.0, 0.25, 0.05]),
]


def cabinet_lamps():
    lamps = [{"name": name, "position": pos, "scale": size,
              "components": [{"type": "MeshRenderer", "mesh": "UnitBox", "sharedMaterials": ["CabinetLamp"]}]}
             for name, pos, size in LAMPS]
    return {"name": "CabinetLamps", "children": lamps, "components": [
        {"type": "LightControler", "m_objLight": ["@./" + name for name, _, _ in LAMPS]},
        {"type": "LampDirector", "lamps": "@.", "mm": "@MainManager"}]}


def touch_effect():
    """Sparks where the player touches the screen."""
    return {"name": "TouchEffect", "components": [
        {"type": "ParticleSystem", "duration": 0.3, "loop": False, "playOnAwake": False, "startLifetime": 0.35,
         "startSpeed": 0.8, "startSize": 0.04, "startColor": [1, 0.95, 0.6, 1], "emissionRate": 60,
         "maxParticles": 40},
        {"type": "TouchEffect", "tapEffect": "@.", "_camera": "@Main Camera"}]}


def managers():
    sound = {"name": "SoundManager", "components": [
        {"type": "SoundManager", "m_SE": ["SE_" + n for n in SE_CLIPS], "m_BGM": ["BGM_" + n for n in BGM_CLIPS]},
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "AudioSource", "playOnAwake": False, "loop": True},
    ]}
    physical = {"name": "PhysicalSounds", "components": [
        dict({"type": "PhysicalSounds", "soundManager": "@SoundManager", "mm": "@MainManager"},
             **{"clip" + n: "PHYS_" + n for n in PHYSICAL_CLIPS}),
        {"type": "AudioSource", "playOnAwake": False},
    ]}
    return [
        sound,
        physical,
        {"name": "UserDataManager", "components": [{"type": "UserDataManager"}]},
        {"name": "TextModelManager", "components": [{"type": "TextModelManager", "m_prefabNumber": "@NumberModel"}]},
        {"name": "UIAnimationManager", "components": [
            {"type": "UIAnimationManager", "m_pObj": "@Canvas/PanelBallPusher/OddsPicture",
             "m_pSpriteOdd": ["odd2", "odd3", "odd4", "odd5"],
             "m_objScoreUpEffect": "@ScoreUpEffect", "m_ScoreUpEffect": "@ScoreUpEffect"}]},
        {"name": "SpriteNumManager", "components": [{"type": "SpriteNumManager", "prefNumSprite": "@NumSprite"}]},
        {"name": "DailyBonusManager", "components": [
            {"type": "DailyBonusManager", "m_objPanelDailyBonus": "@Canvas/PanelDailyBonus",
             "m_textDay": "@Canvas/PanelDailyBonus/Title", "m_prefabDailyBonusItem": "@DailyBonusCell",
             "m_DailyBonusContents": "@Canvas/PanelDailyBonus/Contents",
             "GoJPCBallSource": "@Machine/Chances/GoJPCBallSource"}]},
        {"name": "Bootstrap", "components": [{"type": "Bootstrap"}]},
        {"name": "NextEffect", "position": [0.0, 1.0, 0.0], "components": [
            {"type": "ParticleSystem", "duration": 1.0, "loop": True, "startLifetime": 0.5, "startSpeed": 0.6,
             "startSize": 0.05, "startColor": [1, 0.9, 0.3, 1], "emissionRate": 40, "maxParticles": 60}]},
        {"name": "ScoreUpEffect", "active": False, "position": [0.0, 0.6, 0.8], "components": [
            {"type": "ParticleSystem", "duration": 1.0, "loop": False, "startLifetime": 0.8, "startSpeed": 1.5,
             "startSize": 0.06, "startColor": [1, 0.8, 0.2, 1], "emissionRate": 80, "maxParticles": 120}]},
    ]


def controller(machine):
    stand_in = next(o for o in machine["objects"] if o["name"] == "MainManager")
    fields = dict(stand_in["components"][0])
    fields.pop("type")
    game = {
        "type": "MainManager",
        "m_objSoundManager": "@SoundManager", "m_objUserDataManager": "@UserDataManager",
        "m_objTextModelManager": "@TextModelManager", "m_objUIAnimationManager": "@UIAnimationManager",
        "m_objSpriteNumManager": "@SpriteNumManager", "m_objQuickRanking": "@QuickRanking",
        "m_objDailyBonusManager": "@DailyBonusManager",
        "m_PanelWinLabel": "@Canvas/PanelBallPusher/PanelWinLabel", "m_PanelJPLabel": "@Canvas/PanelBallPusher/PanelJPLabel",
        "m_objPanelMenu": "@Canvas/PanelMenu", "m_objPanelRewardMenu": "@Canvas/PanelRewardMenu",
        "m_objPanelOption": "@Canvas/PanelOption", "m_objPanelJPResult": "@Canvas/PanelJPResult",
        "m_objPanelJPRanking": "@Canvas/PanelJPRanking", "m_objPanelJPCounter": "@Canvas/PanelJPCounter",
        "m_objPanelUpdateMessage": "@Canvas/PanelUpdateMessage",
        "m_TMPUpdateMessage": "@Canvas/PanelUpdateMessage/Message",
        "m_TMPWinEXJP": "@Canvas/PanelBallPusher/JPBoard/EXJP/Value",
        "m_TMPWinSJP": "@Canvas/PanelBallPusher/JPBoard/SJP/Value",
        "m_TMPWinJP": "@Canvas/PanelBallPusher/JPBoard/JP/Value",
        "m_TMPWinRem": "@Canvas/PanelBallPusher/WinRem", "m_TMPWinJPGet": "@Canvas/PanelBallPusher/WinJPGet",
        "m_TMPAutoLevel": "@Canvas/PanelBallPusher/PanelPlaying/BtnAuto/Text",
        "m_textJPResultWin": "@Canvas/PanelJPResult/Win", "m_textJPResultGet": "@Canvas/PanelJPResult/Get",
        "textSelectedBall": "@Canvas/PanelDebug/BtnSelectBall/Text",
        "m_objBtnCameraBoardR": "@Canvas/PanelBallPusher/PanelPlaying/BtnCameraBoardR",
        "m_objBtnCameraBoardL": "@Canvas/PanelBallPusher/PanelPlaying/BtnCameraBoardL",
        "m_objBtnDonutPush": "@Canvas/PanelBallPusher/PanelPlaying/BtnDonutPush",
        "m_imgBtnPause": "@Canvas/PanelBallPusher/PanelPlaying/BtnPause",
        "m_imgBtnResume": "@Canvas/PanelBallPusher/PanelPlaying/PauseOverlay",
        "m_objBtnDayBonusBack": "@Canvas/PanelDailyBonus/BtnBack",
        "m_objBtnRewardCheckMark": "@Canvas/PanelMenu/BtnReward/CheckMark",
        "m_btnJPCVibe": "@Canvas/PanelOption/BtnVibe",
        "m_objBtnShowHiScore": "@Canvas/PanelJPResult/BtnShowHiScore",
        "m_objBtnTweet": "@Canvas/PanelJPResult/BtnTweet",
        "m_sliderBGMVol": "@Canvas/PanelOption/SliderBGM", "m_sliderSEVol": "@Canvas/PanelOption/SliderSE",
        "m_pMoveUpWord": ["@Word%d" % i for i in range(len(WORD_PICTURES))],
        "m_objMainCamera": "@Main Camera", "m_objJPCBallCamera": "@JPCBallCamera",
        "m_objCameraBoardR": "@Canvas/PanelBallPusher/CameraBoardR",
        "m_objCameraBoardL": "@Canvas/PanelBallPusher/CameraBoardL",
        "m_objLightAll": "@Lights/LightAll", "m_objLightJPC": "@Lights/LightJPC",
        "m_objLightJPPay": "@Lights/LightJPPay",
        "NextEffect": "@NextEffect",
        "m_objJPCCaution": ["@Canvas/PanelCaution/Caution%d" % i for i in range(3)],
        "m_texJPC": "Caution_JPC", "m_texSJPC": "Caution_SJPC", "m_texEXJPC": "Caution_EXJPC",
        "m_spriteDmy": "DMY", "m_spriteAll": "ALL",
        "m_spriteWinType": WIN_TYPE_PICTURES,
        "m_spriteBallType": ["BallPicture_" + t for t in BALL_TYPES],
        "m_prefabJPRankingItem": "@JPRankingRow", "m_prefabJPCounterItem": "@JPCounterRow",
        "m_JPRankingScroll": "@Canvas/PanelJPRanking/Scroll",
        "m_JPRankingContents": "@Canvas/PanelJPRanking/Scroll/Viewport/Contents",
        "m_objJPRankingEmpty": "@Canvas/PanelJPRanking/Empty",
        "m_JPCounterContents": "@Canvas/PanelJPCounter/Scroll/Viewport/Contents",
        "m_spriteJPResultWinType": "@Canvas/PanelJPResult/WinType",
        "m_spriteJPResultBallType": "@Canvas/PanelJPResult/BallType",
    }
    for field, _, board, *_ in VIEWS + [("m_objCameraJPCBall", None, "R")]:
        game[field] = "@Canvas/PanelBallPusher/CameraBoard%s/%s" % (board, field[len("m_objCamera"):])
    clash = set(game) & set(fields)
    if clash:
        raise SystemExit("build_game: the machine's controller now sets %s; decide which wins" % sorted(clash))
    game.update(fields)
    return {"name": "MainManager", "components": [game]}


def jpc_ball_camera():
    return {"name": "JPCBallCamera", "position": [2.0, 2.5, -7.5], "rotation": [45.0, 0.0, 0.0],
            "components": [{"type": "Camera", "fieldOfView": 55.0, "depth": -1, "clearFlags": "SolidColor",
                            "backgroundColor": [0.02, 0.02, 0.05, 1],
                            "targetTexture": view_texture("m_objCameraJPCBall")}]}


# ---- templates -----------------------------------------------------------------


def templates():
    words = []
    for i, picture in enumerate(WORD_PICTURES):
        words.append({"name": "Word%d" % i, "components": [
            {"type": "SpriteRenderer", "sprite": picture, "pixelsPerUnit": 400, "sortingOrder": 10},
            {"type": "MoveLerpMng", "_mode": 1, "_targetPos": [0.0, 0.5, 0.0], "speed": 2.0, "_fadeoutTime": 1.0}]})
    cell = ui.obj("DailyBonusCell", ui.rect(size=(96, 104)), [
        {"type": "Image", "sprite": "Panel", "color": [0.16, 0.2, 0.32, 1]},
        {"type": "DailyBonusItem", "m_spriteCheck": "@./Check", "m_spriteKind": "@./Kind", "m_text": "@./Count"}], [
        ui.obj("Kind", ui.rect(anchor=(0.5, 0.62), size=(60, 60)), [{"type": "Image", "sprite": "DMY"}]),
        ui.label("Count", "", 24, ui.rect(anchor=(0.5, 0.2), size=(92, 32))),
        ui.obj("Check", ui.rect(anchor=(0.5, 0.5), size=(80, 80)),
               [{"type": "Image", "sprite": "ALL", "color": [1, 0.3, 0.3, 0.85]}], active=False),
    ])
    return words + [
        row_template("JPRankingRow"), row_template("JPCounterRow"), cell,
        {"name": "NumberModel", "components": [{"type": "MeshRenderer"}, {"type": "Number"}]},
        {"name": "NumSprite", "components": [{"type": "SpriteRenderer"}, {"type": "NumCtrl"}]},
    ]


def row_template(name):
    return ui.obj(name, ui.rect(size=(600, 64)), [
        {"type": "LayoutElement", "preferredHeight": 64},
        {"type": "Image", "sprite": "Panel", "color": [0.12, 0.14, 0.22, 0.9]},
        {"type": "JPRankingItem", "m_textRank": "@./Rank", "m_textWin": "@./Win", "m_textGet": "@./Get",
         "m_spriteWinType": "@./WinType", "m_spriteBallType": "@./BallType"}], [
        ui.label("Rank", "", 28, ui.rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(70, 56))),
        ui.obj("WinType", ui.rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(56, 56)),
               [{"type": "Image", "sprite": "DMY"}]),
        ui.obj("BallType", ui.rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(150, 0), size=(56, 56)),
               [{"type": "Image", "sprite": "DMY"}]),
        ui.label("Win", "", 28, ui.rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(212, 0), size=(170, 56)), align="MiddleRight"),
        ui.label("Get", "", 28, ui.rect(anchor=(1, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(190, 56)), align="MiddleRight"),
    ])


# ---- the canvas ------------------------------------------------------------------


def fit_button_labels(node):
    """Shrinks a button's label to one line across the button (a full-width character is
    about as wide as the font is large): a word broken over two lines reads badly."""
    if any(c["type"] == "Button" for c in node["components"]):
        width = next((c.get("sizeDelta", [0, 0])[0] for c in node["components"] if c["type"] == "RectTransform"), 0)
        for child in node.get("children", []):
            for c in child["components"]:
                if c["type"] == "Text" and c.get("text") and width > 0:
                    c["fontSize"] = min(c["fontSize"], int((width - BUTTON_LABEL_MARGIN) / len(c["text"])))
    for child in node.get("children", []):
        fit_button_labels(child)


def world_ranking_panel():
    doc = machine_places.load_scene(RANKING_PANEL)
    canvas = next(o for o in doc["objects"] if o["name"] == "Canvas")
    panel = next(c for c in canvas["children"] if c["name"] == "PanelWorldRanking")
    ranking = next(o for o in doc["objects"] if o["name"] == "QuickRanking")
    text = json.dumps(panel).replace('"@Controller"', '"@MainManager"')
    panel = json.loads(text)
    panel["active"] = False
    # Opaque like every other panel: nothing of the play screen shows through its lists.
    for c in panel["components"]:
        if c["type"] == "Image":
            c["color"] = c["color"][:3] + [1]
    fit_button_labels(panel)
    # Placed by the controller over the play area, like the play panel and its
    # sub-panels: from the bottom centre of the panel above, at the common size.
    placed = [panel] + [c for c in panel.get("children", []) if c["name"] in RANKING_SUB_PANELS]
    menu = next((c for c in panel.get("children", []) if c["name"] == "Menu"), {})
    boards = [c for c in menu.get("children", []) if c["name"] in RANKING_SUB_PANELS]
    placed += boards
    # A board's list gives up height first when the screen is short (a tablet), so that
    # its buttons stay above the banner; the lines and buttons keep theirs.
    for board in (b for b in boards if b["name"] in ("Standard", "Multiple")):
        for c in board["components"]:
            if c["type"] == "VerticalLayoutGroup":
                c["childControlHeight"] = True
                c["paddingBottom"] = 12  # the panel's place is rounded to whole units
        for child in board.get("children", []):
            height = next(c["sizeDelta"][1] for c in child["components"] if c["type"] == "RectTransform")
            least = RANKING_LIST_LEAST if child["name"] == "Ranking" else height
            child["components"].append({"type": "LayoutElement", "minHeight": least, "preferredHeight": height})
    for o in placed:
        for c in o["components"]:
            if c["type"] == "RectTransform":
                c.update({"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5]})
    return panel, ranking, doc.get("templates", [])


def canvas():
    panel_ranking, _, _ = world_ranking_panel()
    save_notice, quit_question = panels.session_panels()
    return ui.obj("Canvas", ui.stretch(), [{"type": "Canvas", "referenceWidth": 720}], [
        panels.play_panel(),
        panel_ranking,
        save_notice,  # under every panel: they cover it while open
        panels.caution(),
        panels.menu(),
        panels.reward_menu(),
        panels.option(),
        panels.jp_result(),
        panels.jp_ranking(),
        panels.jp_counter(),
        panels.daily_bonus(),
        panels.update_message(),
        panels.debug(),
        quit_question,
        ui.label("DebugText", "", 18, ui.rect(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 104), size=(700, 60)),
                 color=[1, 1, 1, 0.0]),
    ])


def build():
    machine = machine_places.load_scene(os.path.join(SCENES, "machine.json"))
    places = machine_places.world_positions(machine)
    _, ranking, ranking_rows = world_ranking_panel()
    return {
        "description": "the game: the machine with the controller, its managers, cameras, lights and the canvas "
                       "(written by tools/game/build_game.py)",
        "include": [
            {"file": "machine.json", "exclude": ["MainManager", "Main Camera", "Sun"]},
            {"file": "menus_collection.json", "under": "Canvas"},
        ],
        "assets": assets(),
        "objects": [
            {"name": "RenderSettings", "components": [
                {"type": "RenderSettings", "skybox": "Sky", "ambientLight": [0.4, 0.36, 0.4, 1]}]},
            main_camera(places),
            jpc_ball_camera(),
            sub_cameras(places),
            lights(),
            cabinet_lamps(),
            touch_effect(),
        ] + managers() + [ranking, canvas(), controller(machine)],
        "templates": templates() + ranking_rows,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="fail when scenes/game.json differs")
    parser.add_argument("--out", default=OUT)
    args = parser.parse_args()
    text = json.dumps(build(), indent=1, ensure_ascii=False) + "\n"
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit("scenes/game.json is stale: run tools/game/build_game.py")
        return
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
