#!/usr/bin/env python3
"""Writes the cross-promotion templates the scenes place.

    content/templates/CrossPromotion.json   the hub with both feeds, both promotional-interstitial
                                            managers, the full "more games" panel and the two
                                            promotional interstitials (on the services object's
                                            scene, "Menu"; it survives scene loads)
    content/templates/CrossPromoIcon.json   the small rotating icon (main menu, level complete,
                                            level fail, the gameplay panel)

The addresses below are relative to the setting server.crossPromoBaseUrl (the promo/ folder of
content/server/); the store links and texts are what the panels show until the documents arrive.

    tools/make_promo_templates.py          # writes both templates
    tools/make_promo_templates.py --check  # only verifies the committed templates are current
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "content", "templates")

MIDDLE = 4  # TextAnchor.MiddleCenter
MIDDLE_LEFT = 3
UPPER_LEFT = 0
BOLD = 1

# The promoted games: store identifier, name, description.
GAMES = {
    "farmtractor": ("Farm Tractor Harvest", "Plough, sow and harvest wheat with six big machines."),
    "harbourpark": ("Harbour Park", "Squeeze ferries and yachts into a busy harbour."),
    "offroadcargo": ("Offroad Cargo Trucks", "Haul timber over muddy mountain tracks."),
    "lighthousekeeper": ("Lighthouse Keeper", "Keep the lamp burning and guide ships through the storm."),
    "riverrafting": ("River Rafting Rush", "Ride white-water rapids and dodge the rocks."),
}
# Games of each list in order (game 1 first); the fifth's link comes only from here.
LISTS = [
    ["farmtractor", "harbourpark", "offroadcargo", "lighthousekeeper", "riverrafting"],
    ["lighthousekeeper", "riverrafting", "farmtractor", "offroadcargo", "harbourpark"],
]
# Each list's promotional interstitial: the first and second game's wide pictures.
INTERSTITIALS = [("harbourpark", "farmtractor"), ("boatfishing", "riverrafting")]


def store_link(game):
    return "market://details?id=com.tidewater." + game


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                 "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                 "pivot": list(pivot)}}


def at(pos, size, anchor=(0.5, 0.5)):
    return rect(anchor, anchor, pos, size)


FULL = rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(color, sprite=None, **fields):
    f = {"color": color}
    if sprite:
        f["sprite"] = sprite
    f.update(fields)
    return {"type": "Image", "fields": f}


def text(value, size, color="#FFFFFF", alignment=MIDDLE, bold=False):
    f = {"text": value, "fontSize": size, "alignment": alignment, "color": color, "raycastTarget": False}
    if bold:
        f["fontStyle"] = BOLD
    return {"type": "Text", "fields": f}


def button(target, component, method, argument=None):
    call = {"target": target, "component": component, "method": method}
    if argument is not None:
        call["argument"] = argument
    return {"type": "Button", "fields": {"onClick": [call]}}


def obj(name, components, children=None, active=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def label(name, value, size, placement, **kw):
    return obj(name, [placement, text(value, size, **kw)])


# ----------------------------------------------------------------------------------------------
# The hub

def feed(list_no):
    root = "CrossPromotion/Feed%d" % list_no
    games = LISTS[list_no]
    pictures = [obj("Game%d" % (i + 1), [at((0, 0), (160, 160)), image("#FFFFFF", preserveAspect=True)], active=False)
                for i in range(len(games))]
    fields = {
        "customPrmotionalListNo": list_no,
        "customCrossPromotionalReferenceContainer": "CrossPromotion",
        "ServerUrlForLinks": "list%d/links.json" % list_no,
        "ServerUrlForNameAndDescription": "list%d/names.json" % list_no,
        "GameImagesURLs": ["icons/%s.png" % g for g in games],
        "GameImageArray": [root + "/Pictures/Game%d" % (i + 1) for i in range(len(games))],
        "IconObject": root + "/Pictures",
        "gameNames": [GAMES[g][0] for g in games],
        "gameDescriptions": [GAMES[g][1] for g in games],
    }
    for i, g in enumerate(games):
        fields["Game%dUrlWithoutInternet" % (i + 1)] = store_link(g)
    return obj("Feed%d" % list_no, [FULL, {"type": "JsonParsing", "fields": fields}],
               [obj("Pictures", [at((0, 0), (160, 160))], pictures, active=False)])


def manager(list_no):
    first, second = INTERSTITIALS[list_no]
    panel = "CrossPromotion/InterstitialPanel%d" % list_no
    return obj("Interstitial%d" % list_no, [{"type": "ChartboostManager", "fields": {
        "customPrmotionalListNo": list_no,
        "customCrossPromotionalReferenceContainer": "CrossPromotion",
        "serverlink": "list%d/interstitial.json" % list_no,
        "ChartboostImageLink": "banners/%s.png" % first,
        "ChartboostSecondImageLink": "banners/%s.png" % second,
        "ChartboostImage": panel + "/Picture",
        "ChartboostBg": panel,
    }}])


def interstitial_panel(list_no):
    target = "CrossPromotion/Interstitial%d" % list_no
    return obj("InterstitialPanel%d" % list_no, [FULL, image("#000000D9")], [
        obj("Picture", [at((0, 20), (960, 540)), {"type": "RawImage", "fields": {"color": "#FFFFFF"}}]),
        label("AdBadge", "AD", 22, at((-455, 268), (60, 34)), color="#FFFFFF", bold=True),
        obj("PromoInstall", [at((0, -300), (320, 84)), image("#2EAD4B", "rounded"),
                             button(target, "ChartboostManager", "GoToPlayStore")],
            [label("Label", "PLAY NOW", 34, FULL, bold=True)]),
        obj("PromoClose", [at((480, 290), (64, 64)), image("#FFFFFFE6", "circle"),
                           button(target, "ChartboostManager", "CloseChartBoost")],
            [label("Label", "X", 34, FULL, color="#17313F", bold=True)]),
    ], active=False)


def game_row(i):
    column, row = i % 2, i // 2
    x = -250 + 500 * column
    y = 95 - 230 * row
    panel = "CrossPromotion/MoreGamesPanel"
    return obj("Game%d" % (i + 1), [at((x, y), (480, 210)), image("#FFFFFF1F", "rounded")], [
        obj("Picture", [at((-155, 0), (150, 150)), image("#FFFFFF", preserveAspect=True, raycastTarget=False)],
            active=False),
        label("Name", "", 22, at((75, 66), (300, 36)), alignment=MIDDLE_LEFT, bold=True),
        label("Description", "", 18, at((75, 8), (300, 70)), color="#D8E6EE", alignment=UPPER_LEFT),
        obj("Rating", [at((10, -52), (140, 28)),
                       image("#F2B33D", "stars", type=3, fillMethod=0, preserveAspect=True, raycastTarget=False),
                       {"type": "RatingPngSetter", "fields": {"ratingImage": panel + "/Content/Card/Game%d/Rating" % (i + 1)}}]),
        obj("PromoInstall", [at((160, -52), (120, 48)), image("#2EAD4B", "rounded"),
                             button(panel, "CustomNativeAdvanceAdAutoLoader", "ShowGameWithId", i)],
            [label("Label", "INSTALL", 20, FULL, bold=True)]),
    ])


def more_games_panel():
    root = "CrossPromotion/MoreGamesPanel"
    card = root + "/Content/Card"
    fields = {
        "customPrmotionalListNo": 0,
        "listNoToGo": 0,
        "GameImageArray": [card + "/Game%d/Picture" % (i + 1) for i in range(4)],
        "GameNamesArray": [card + "/Game%d/Name" % (i + 1) for i in range(4)],
        "GameDescriptionArray": [card + "/Game%d/Description" % (i + 1) for i in range(4)],
        "IconObject": root + "/Content",
    }
    # The shade belongs to the content, so a panel opened offline (content hidden) blocks nothing.
    content = obj("Content", [FULL, image("#000000B3")], [
        obj("Card", [at((0, 0), (1040, 620)), image("#17313F", "rounded")], [
            label("Title", "MORE GAMES", 40, at((0, 262), (800, 60)), color="#F2B33D", bold=True),
            *[game_row(i) for i in range(4)],
        ]),
        obj("PromoClose", [at((505, 295), (72, 72)), image("#FFFFFFE6", "circle"),
                           {"type": "ObjectToggle", "fields": {"targets": [root]}},
                           button(root + "/Content/PromoClose", "ObjectToggle", "Hide")],
            [label("Label", "X", 34, FULL, color="#17313F", bold=True)]),
    ], active=False)
    trigger = obj("InterstitialTrigger", [{"type": "ShowNativeChartboost", "fields": {"customPrmotionalListNo": 0}}])
    return obj("MoreGamesPanel", [FULL, {"type": "CustomNativeAdvanceAdAutoLoader", "fields": fields}],
               [content, trigger], active=False)


def hub():
    return {"root": obj("CrossPromotion", [
        {"type": "Canvas", "fields": {"sortingOrder": 60}},
        FULL,
        {"type": "CustomCrossPromotionalReferenceContainer", "fields": {
            "dontDestroyOnLoad": True,
            "jsonParsersArray": ["CrossPromotion/Feed0", "CrossPromotion/Feed1"],
            "chartboostManagersArray": ["CrossPromotion/Interstitial0", "CrossPromotion/Interstitial1"],
            "customNativeAdvanceAdAutoLoader": "CrossPromotion/MoreGamesPanel",
        }},
    ], [feed(0), feed(1), manager(0), manager(1), more_games_panel(), interstitial_panel(0),
        interstitial_panel(1)])}


# ----------------------------------------------------------------------------------------------
# The icon

def icon():
    root = "CrossPromoIcon"
    frame = root + "/Frame"
    games = [obj("Game%d" % (i + 1), [at((0, 0), (148, 148)), image("#FFFFFF", preserveAspect=True, raycastTarget=False)],
                 active=False) for i in range(5)]
    return {"root": obj(root, [
        at((0, 0), (170, 210)),
        {"type": "CustomNativeAdAutoLoader", "fields": {
            "customPrmotionalListNo": 0,
            "GameImageArray": [frame + "/Game%d" % (i + 1) for i in range(5)],
            "IconObject": frame,
            "crossButton": root + "/PromoCross",
            "label": root + "/PromoLabel",
        }},
    ], [
        obj("Frame", [at((0, 20), (160, 160)), image("#FFFFFF", "rounded"),
                      button(root, "CustomNativeAdAutoLoader", "ShowGame")],
            games + [obj("AdBadge", [at((-62, 66), (36, 22)), image("#F2B33D", "rounded", raycastTarget=False)],
                         [label("Label", "AD", 14, FULL, color="#17313F", bold=True)])], active=False),
        obj("PromoCross", [at((72, 92), (40, 40)), image("#17313FE6", "circle"),
                           button(root, "CustomNativeAdAutoLoader", "HideIcons")],
            [label("Label", "X", 20, FULL, bold=True)], active=False),
        obj("PromoLabel", [at((0, -82), (170, 40)), image("#1E6FA8", "rounded"),
                           button(root, "CustomNativeAdAutoLoader", "CustomNativeIconClicked")],
            [label("Label", "MORE GAMES", 18, FULL, bold=True)], active=False),
    ])}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="verify the committed templates")
    args = parser.parse_args()
    stale = []
    for name, doc in (("CrossPromotion", hub()), ("CrossPromoIcon", icon())):
        path = os.path.join(TEMPLATES, name + ".json")
        data = json.dumps(doc, indent=2) + "\n"
        if args.check:
            with open(path) as f:
                if f.read() != data:
                    stale.append(name)
            continue
        with open(path, "w") as f:
            f.write(data)
        print("wrote " + os.path.relpath(path, ROOT))
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
