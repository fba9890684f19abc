"""The canvas panels of the game scene, laid out for a 720-unit-wide portrait phone."""
from ui import (BACK_BUTTON, DIM, GOLD, PANEL, WHITE, at_box, button, image, label, modal, obj, rect, slider,
                stretch)

BALL_COLOURS = [("Blue", [0.3, 0.55, 1, 1]), ("Red", [1, 0.3, 0.3, 1]), ("Purple", [0.7, 0.4, 1, 1]),
                ("Black", [0.75, 0.75, 0.75, 1]), ("Gold", GOLD)]
JP_KINDS = [("JP", "ＪＰ"), ("SJP", "ＳＪＰ"), ("EXJP", "ＥＸＪＰ")]
# The camera boards: which sub-camera views each one holds.
BOARD_VIEWS = {"L": ["LCB", "JPC", "SJPC1", "SJPC2", "EXJPC"], "R": ["Lot2", "JPCBall"]}
DIGIT = (64, 90)  # one digit of the win label
DIM_TEXT = [0.75, 0.78, 0.85, 1]
PAYOUT_WIDTH = 184  # the gap between the two camera boards
# The chance caution: quick in, a short hold, then out (seconds, opacity per second).
CAUTION_FADE = {"lifeTime": 2.0, "fadeInSpd": 4.0, "fadeOutSpd": 2.0}


def jp_board():
    boxes = []
    for i, (kind, caption) in enumerate([("EXJP", "ＥＸＪＰ"), ("SJP", "ＳＪＰ"), ("JP", "ＪＰ")]):
        boxes.append(image(kind, rect(anchor=(0.5, 0.5), pos=(-232 + 232 * i, 0), size=(220, 76)), "Panel",
                           [0.1, 0.1, 0.18, 0.85], children=[
            label("Caption", caption, 20, rect(anchor=(0.5, 1), pos=(0, -4), size=(200, 26)), color=GOLD),
            label("Value", "", 34, rect(anchor=(0.5, 0), pos=(0, 4), size=(200, 44)), wrap=False),
        ]))
    return obj("JPBoard", rect(anchor=(0.5, 1), pos=(0, -84), size=(700, 76)), [], boxes)


def win_label():
    """The win amount in digit pictures: one group per number of digits."""
    groups = []
    for digits in range(2, 6):
        slots = []
        for k in range(digits):  # slot k shows 10^k, from the right
            x = (digits - 1) / 2 * DIGIT[0] - k * DIGIT[0]
            slots.append(image("Digit%d" % k, rect(pos=(x, 0), size=DIGIT), "DMY"))
        groups.append(obj("JPWin%d" % digits, rect(pos=(0, -30), size=(digits * DIGIT[0], DIGIT[1])), [], slots,
                          active=False))
    fields = {"m_objPanelJPWinLabel": "@./WinCaption", "m_objPanelJPBlockLabel": "@./KeepCaption"}
    for digits in range(2, 6):
        fields["m_objPanelJPWin%d" % digits] = "@./JPWin%d" % digits
        fields["m_imgJPWIN_%d" % digits] = ["@./JPWin%d/Digit%d" % (digits, k) for k in range(digits)]
    return obj("PanelWinLabel", rect(pos=(0, 180), size=(600, 200)), [dict(type="PanelWinLabel", **fields)], [
        label("WinCaption", "ＷＩＮ！", 48, rect(pos=(0, 60), size=(400, 64)), color=GOLD, active=False),
        label("KeepCaption", "ＫＥＥＰ", 40, rect(pos=(0, 110), size=(400, 56)), color=[0.5, 1, 0.6, 1],
              active=False),
    ] + groups)


def jp_label():
    """One logo per jackpot kind and ball colour, at colour + 5 × kind."""
    logos = []
    for kind, caption in JP_KINDS:
        for colour, rgba in BALL_COLOURS:
            logos.append(label("Logo%s_%s" % (kind, colour), caption + "！", 96, rect(size=(640, 140)), color=rgba,
                               active=False))
    refs = ["@./" + l["name"] for l in logos]
    return obj("PanelJPLabel", rect(pos=(0, 300), size=(640, 140)), [{"type": "PanelJPLabel", "m_objJPLogoPanel": refs}],
               logos)


def camera_board(side):
    """A board in an upper corner showing the sub-camera views, with its close button."""
    left = side == "L"
    views = [obj(v, rect(anchor=(0.5, 1), pos=(0, -8), size=(244, 244)), [
        {"type": "RawImage", "texture": "View_" + v, "raycastTarget": False}], active=False)
        for v in BOARD_VIEWS[side]]
    return image("CameraBoard" + side, rect(anchor=(0 if left else 1, 1), pos=(8 if left else -8, -176), size=(260, 316)),
                 "Panel", [0.05, 0.05, 0.1, 0.9], active=False, children=views + [
        button("BtnClose", "とじる", "CloseCameraBoard" + side, rect(anchor=(0.5, 0), pos=(0, 8), size=(160, 48)),
               color=BACK_BUTTON, font=24)])


def play_panel():
    corner = {"L": (0, 1), "R": (1, 1)}
    playing = obj("PanelPlaying", rect(anchor=(0.5, 0), pivot=(0.5, 0.5), pos=(0, 590), size=(720, 1180)), [], [
        button("BtnMenu", "メニュー", "OnClickMenu", rect(anchor=(0, 1), pos=(8, -10), size=(112, 64)), font=26),
        button("BtnPause", "ポーズ", "SetPause", rect(anchor=(1, 1), pos=(-8, -10), size=(112, 64)), font=26),
        button("BtnCameraBoardL", "カメラ", "ShowCameraBoardL", rect(anchor=corner["L"], pos=(8, -176), size=(120, 56)),
               font=24),
        button("BtnCameraBoardR", "カメラ", "ShowCameraBoardR", rect(anchor=corner["R"], pos=(-8, -176), size=(120, 56)),
               font=24),
        button("BtnAuto", "Auto0", "OnClickAuto", rect(anchor=(0, 0), pos=(12, 16), size=(170, 80)), font=30),
        button("BtnJPHistory", "ＪＰ履歴", "ShowJPRanking", rect(anchor=(1, 0), pos=(-12, 16), size=(170, 80)),
               font=28),
        online_play_button(),
        button("BtnDonutPush", "プッシュ！", "StartRobotWinPusher", rect(anchor=(0.5, 0), pos=(0, 180), size=(320, 110)),
               color=[0.9, 0.3, 0.25, 1], font=44, active=False),
        # The fair-play button of the collection's file is put here at start: under the
        # pause overlay, which must cover every play control.
        obj("FairPlaySlot", stretch()),
        pause_overlay(),
    ])
    return obj("PanelBallPusher", rect(anchor=(0.5, 0), pivot=(0.5, 0.5), pos=(0, 690), size=(720, 1180)), [
        {"type": "PanelBallPusher", "m_TextBallPool": "@./BallPool", "m_objPanelMenu": "@Canvas/PanelMenu",
         "m_objPanelCollection": "@Canvas/PanelCollection", "m_objPanelPlaying": "@./PanelPlaying",
         "m_TextDebug": "@./DebugState"}], [
        image("BallPoolBack", rect(anchor=(0.5, 1), pos=(0, -8), size=(470, 70)), "Panel", [0.08, 0.08, 0.15, 0.85]),
        # A counter reads on one line whatever the font's digit width; it never wraps.
        label("BallPool", "", 36, rect(anchor=(0.5, 1), pos=(0, -14), size=(470, 60)), color=GOLD, wrap=False),
        jp_board(),
        # Between the camera boards, clear of the jackpot board above.
        label("WinRem", "", 28, rect(anchor=(0.5, 1), pos=(0, -166), size=(PAYOUT_WIDTH, 42)), wrap=False),
        label("WinJPGet", "", 28, rect(anchor=(0.5, 1), pos=(0, -208), size=(PAYOUT_WIDTH, 42)), color=GOLD, wrap=False),
        image("OddsPicture", rect(size=(256, 256)), "odd2", active=False),
        win_label(),
        jp_label(),
        camera_board("L"),
        camera_board("R"),
        playing,
        label("DebugState", "", 20, rect(anchor=(0.5, 0), pos=(0, 100), size=(700, 28)), color=[1, 1, 1, 0.6]),
    ])


PAUSE_BLEED = 16  # canvas units the pause overlay reaches above the play panel


def pause_overlay():
    """Shown while the game is paused: the field dimmed, a heading and two ways back."""
    resume = [0.85, 0.45, 0.2, 1]
    # The dimming reaches a little past the panel's top: the panel is placed in whole
    # units, and a window of another scale would leave the screen's top row undimmed.
    cover = dict(stretch(), anchoredPosition=[0, PAUSE_BLEED / 2], sizeDelta=[0, PAUSE_BLEED])
    return obj("PauseOverlay", stretch(), [], [
        obj("Dim", cover, [{"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": True}]),
        label("Heading", "ポーズ中", 64, rect(pos=(0, 120), size=(600, 96)), color=GOLD),
        button("BtnResumeCentre", "再開", "SetPause", rect(pos=(0, -40), size=(320, 110)), color=resume, font=44),
        button("BtnResume", "再開", "SetPause", rect(anchor=(1, 1), pos=(-8, -10), size=(112, 64)), color=resume,
               font=26),
    ], active=False)


def caution():
    """The chance caution: two tinted bands and the caution picture between them."""
    # A glow round the screen's edge, a glow round the caution picture, and the picture,
    # under the top boards and above the wheel the chance camera looks down on.
    picture = rect(anchor=(0.5, 1), pivot=(0.5, 0.5), pos=(0, -330), size=(640, 160))
    images = [
        # Larger than the screen, so that only the glow's soft inner edge shows.
        image("Caution0", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                           "anchoredPosition": [0, 0], "sizeDelta": [210, 372]}, "CautionFlash", active=False),
        image("Caution1", rect(anchor=(0.5, 1), pivot=(0.5, 0.5), pos=(0, -330), size=(720, 240)), "CautionFlash",
              active=False),
        image("Caution2", picture, None, active=False),
    ]
    # The controller only shows the caution; it must go by itself before the chance's
    # result is staged, or it would stand over the payout and the result panel.
    for picture in images:
        picture["components"].append(dict(type="ImageFadeIO", **CAUTION_FADE))
    return obj("PanelCaution", stretch(), [], images)


def menu():
    h = 860
    rows = [("BtnOption", "オプション", "OnClickMenuOption", None),
            ("BtnCollection", "コレクション", "OnTouchCollection", None),
            ("BtnJPRanking", "ＪＰ履歴", "ShowJPRanking", None),
            ("BtnReward", "ボーナス動画", "ShowRewardMenu", None),
            ("BtnShare", "シェアする", "OnTouchTweet", None),
            ("BtnIntroduce", "アプリを紹介", "OnTouchTweet", "@Canvas/PanelBallPusher"),
            ("BtnDeveloper", "開発者", "OnClickMenuDevTwitter", None),
            ("BtnApps", "ほかのアプリ", "OnClickMenuApps", None)]
    items = []
    for i, (name, text, handler, panel) in enumerate(rows):
        kids = []
        if name == "BtnReward":
            kids = [image("CheckMark", rect(anchor=(1, 1), pos=(-6, -6), size=(36, 36)), "Knob", [1, 0.3, 0.3, 1])]
        items.append(button(name, text, handler, at_box(h, 96 + i * MENU_PITCH, (440, 64)), font=30, children=kids,
                            panel=panel))
    items += online_menu_items(h, 96 + len(rows) * MENU_PITCH)
    items.append(button("BtnBack", "もどる", "OnClickMenuBack", at_box(h, h - 84, (300, 72)), color=BACK_BUTTON))
    # The hidden way into the chance statistics: taps on the heading.
    items.append(obj("CounterTap", at_box(h, 20, (300, 70)), [
        {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True}, {"type": "Button"},
        {"type": "ControllerButton", "handler": "OnClickJPCounterUP"}]))
    return modal("PanelMenu", "メニュー", h, items)


# ---- the online ranking and the accounts ----

MENU_PITCH = 72  # canvas units from one menu row to the next
ONLINE = [0.18, 0.55, 0.45, 1]  # the colour of the controls that reach the server


def online_button(name, text, action, rect_component, close=None, font=30):
    """A button to the world ranking (action 0) or the account scenes (action 1)."""
    binding = {"type": "OnlineMenuButton", "action": action}
    if close:
        binding["m_objPanelClose"] = close
    return obj(name, rect_component, [{"type": "Image", "sprite": "Button", "color": ONLINE}, {"type": "Button"},
                                      binding], [label("Text", text, font, stretch())])


def online_menu_items(h, top):
    """The menu's row to the world ranking and the account, and who is signed in."""
    return [
        online_button("BtnWorldRanking", "ランキング", 0, at_box(h, top, (214, 64), x=-113), close="@Canvas/PanelMenu"),
        online_button("BtnAccount", "アカウント", 1, at_box(h, top, (214, 64), x=113)),
        obj("AccountName", at_box(h, top + 70, (560, 34)), [
            {"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleCenter", "color": DIM_TEXT,
             "raycastTarget": False, "richText": False, "wrap": False},
            {"type": "getCurrentUser", "CurrentUser_Text": "@.", "prefix": "アカウント：", "nobody": "アカウント：未登録",
             "guest": "アカウント：ゲスト（未登録）"}]),
    ]


def online_play_button():
    """The play panel's way to the world ranking, over the history button in the corner."""
    return online_button("BtnWorldRanking", "ランキング", 0, rect(anchor=(1, 0), pos=(-12, 106), size=(170, 60)), font=26)


def reward_menu():
    h = 520
    return modal("PanelRewardMenu", "ボーナス動画", h, [
        label("Message", "動画を見ると\nゴールドボール１００個をプレゼント！\n（１日１回）", 32,
              at_box(h, 110, (560, 180))),
        button("BtnWatch", "動画を見る", "ShowRewardAd", at_box(h, 320, (360, 84)), color=[0.9, 0.55, 0.15, 1]),
        button("BtnBack", "もどる", "OnClickRewardBack", at_box(h, 420, (300, 76)), color=BACK_BUTTON),
    ])


def option():
    h = 640
    return modal("PanelOption", "オプション", h, [
        label("LabelBGM", "ＢＧＭ", 30, at_box(h, 110, (160, 60), x=-200)),
        slider("SliderBGM", "OnChangeSliderBGMVol", at_box(h, 110, (360, 60), x=80)),
        label("LabelSE", "ＳＥ", 30, at_box(h, 210, (160, 60), x=-200)),
        slider("SliderSE", "OnChangeSliderSEVol", at_box(h, 210, (360, 60), x=80)),
        label("LabelVibe", "チャンス時のバイブ", 30, at_box(h, 320, (300, 70), x=-120)),
        button("BtnVibe", "ＯＮ", "OnClickVibJPC", at_box(h, 320, (180, 70), x=170)),
        button("BtnBack", "もどる", "OnClickMenuOptionBack", at_box(h, h - 110, (300, 76)), color=BACK_BUTTON),
    ])


def jp_result():
    h = 700
    return modal("PanelJPResult", "ジャックポット！", h, [
        image("WinType", at_box(h, 100, (200, 200), x=-120), "DMY"),
        image("BallType", at_box(h, 120, (160, 160), x=140), "DMY"),
        label("WinCaption", "当選", 30, at_box(h, 330, (140, 64), x=-200), color=DIM_TEXT),
        label("Win", "", 40, at_box(h, 330, (300, 64), x=40)),
        label("GetCaption", "獲得", 30, at_box(h, 400, (140, 70), x=-200), color=DIM_TEXT),
        label("Get", "", 48, at_box(h, 400, (300, 70), x=40), color=GOLD),
        button("BtnTweet", "シェアする", "OnTouchTweetJPScore", at_box(h, 500, (260, 76), x=-140), font=30),
        button("BtnShowHiScore", "ＪＰ履歴", "ShowJPRanking", at_box(h, 500, (260, 76), x=140), font=30),
        button("BtnBack", "とじる", "OnClickJPResultBack", at_box(h, h - 110, (300, 76)), color=BACK_BUTTON),
    ])


def scroll_list(h, top, size):
    """A list of rows that scrolls up and down inside its box, the rows cut at its edges."""
    contents = obj("Contents", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}, [
        {"type": "VerticalLayoutGroup", "spacing": 6, "childAlignment": "UpperCenter", "childForceExpandHeight": False,
         "childControlHeight": False},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    viewport = obj("Viewport", stretch(), [{"type": "Image", "color": [0, 0, 0, 0.25], "raycastTarget": True}],
                   [contents])
    return obj("Scroll", at_box(h, top, size), [
        {"type": "ScrollRect", "content": "@./Viewport/Contents", "viewport": "@./Viewport", "horizontal": False,
         "vertical": True}], [viewport])


def jp_ranking():
    h = 840
    headings = obj("Headings", at_box(h, 96, (600, 40)), [], [
        label("Rank", "順位", 24, rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(4, 0), size=(86, 40)), color=DIM_TEXT),
        label("Kind", "当選", 24, rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(90, 0), size=(116, 40)), color=DIM_TEXT),
        label("Win", "配当", 24, rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(212, 0), size=(170, 40)), color=DIM_TEXT,
              align="MiddleRight"),
        label("Get", "獲得", 24, rect(anchor=(1, 0.5), pivot=(1, 0.5), pos=(-12, 0), size=(190, 40)), color=DIM_TEXT,
              align="MiddleRight")])
    empty = label("Empty", "まだジャックポットの記録はありません\nジャックポットを当てるとここに残ります", 28,
                  at_box(h, 300, (560, 120)), color=DIM_TEXT, active=False)
    return modal("PanelJPRanking", "ジャックポット履歴", h, [
        headings,
        scroll_list(h, 140, (600, 540)),
        empty,
        button("BtnTweet", "シェアする", "OnTouchTweetJPScore", at_box(h, h - 130, (260, 70), x=-140), font=28),
        button("BtnBack", "もどる", "OnClickJPRankingBack", at_box(h, h - 130, (260, 70), x=140), color=BACK_BUTTON),
    ])


def jp_counter():
    h = 840
    # Every kind of result, then each kind by ball colour: far more rows than fit.
    return modal("PanelJPCounter", "チャンス統計", h, [
        scroll_list(h, 100, (600, 580)),
        button("BtnBack", "もどる", "OnClickJPCounterBack", at_box(h, h - 130, (300, 70)), color=BACK_BUTTON),
    ])


def daily_bonus():
    h = 800
    return modal("PanelDailyBonus", "デイリーボーナス", h, [
        label("Title", "", 32, at_box(h, 90, (560, 50))),
        obj("Contents", at_box(h, 150, (600, 600)), [
            {"type": "GridLayoutGroup", "cellSize": [96, 104], "spacing": [4, 4], "startAxis": "Horizontal",
             "constraint": "FixedColumnCount", "constraintCount": 6, "childAlignment": "UpperCenter"}]),
        button("BtnBack", "とじる", "OnClickDayBonusBack", at_box(h, h - 110, (300, 76)), color=BACK_BUTTON),
    ])


def update_message():
    h = 640
    return modal("PanelUpdateMessage", "お知らせ", h, [
        label("Message", "", 30, at_box(h, 100, (560, 380)), align="UpperLeft"),
        button("BtnBack", "ＯＫ", "OnClickUpdateMessageBack", at_box(h, h - 110, (300, 76))),
    ])


def debug():
    """Developer controls: play a chance on demand."""
    h = 760
    rows = [("BtnDebugJPC", "ＪＰＣ", "GoDebugJPC"), ("BtnDebugSJPC", "ＳＪＰＣ", "GoDebugSJPC"),
            ("BtnDebugSJPCStep2", "ＳＪＰＣ２", "GoDebugSJPCStep2"), ("BtnDebugEXJPC", "ＥＸＪＰＣ", "GoDebugEXJPC"),
            ("BtnSelectBall", "0", "SelectDebugBall"), ("BtnJPWinNumber", "ＪＰ番号", "SetJPWinNumber")]
    items = [button(name, text, handler, at_box(h, 100 + i * 90, (400, 76)), font=30)
             for i, (name, text, handler) in enumerate(rows)]
    return modal("PanelDebug", "デバッグ", h, items)


def session_panels():
    """The notice that saves cannot be written, and the question before quitting (the
    back key with no panel open)."""
    h = 400
    quit_question = modal("PanelQuit", "ゲームを終了しますか？", h, [
        button("BtnYes", "はい", "OnClickQuitYes", at_box(h, 200, (240, 84), x=-140)),
        button("BtnBack", "いいえ", "OnClickQuitNo", at_box(h, 200, (240, 84), x=140), color=BACK_BUTTON),
    ])
    notice = obj("SaveNotice", rect(anchor=(0.5, 1), pos=(0, -172), size=(360, 52)),
                 [{"type": "Image", "sprite": "Panel", "color": [0.55, 0.08, 0.1, 0.9], "raycastTarget": False}],
                 [label("Text", "セーブできません", 30, stretch())], active=False)
    return [notice, quit_question]

