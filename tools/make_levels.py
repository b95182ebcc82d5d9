#!/usr/bin/env python3
"""Generates the two sea environments, the twenty level templates and the gameplay shell.

The routes are data: every level draws its own checkpoint chain from a seeded random walk that
keeps clear of the islands of both environments (a level plays in either), stays inside the sea,
and fits the level's time limit with every fishing stop. Hazards (levels 11-20) are placed
beside the route legs, never on the straight line between two checkpoints, so a careful skipper
passes them all.

    tools/make_levels.py            # writes content/templates/Level*.json and
                                    # content/scenes/Environment_1.json, Environment_2.json, GamePlay.json
    tools/make_levels.py --check    # only validates the routes and prints their figures
"""

import argparse
import json
import math
import os
import random
import sys

import farm_levels
from farm_levels import FARM_MISSIONS

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "content", "templates")
SCENES = os.path.join(ROOT, "content", "scenes")

LEVELS = 20
SEA_HALF = 430.0          # m: routes stay inside |x|, |z| < this
ISLAND_CLEARANCE = 75.0   # m from an island centre to any route point or leg
FISHING_SECONDS = 17.0    # the fisherman's sequence
CRUISE = 7.0              # m/s assumed average over a leg (max 12, turns and starts cost)
TIME_LIMITS = [150, 100, 150, 150, 150, 150, 150, 130, 150, 150]  # levels 1-10
RAIN_LEVELS = {4, 5, 6, 10}

OBJECTIVES = {
    1: "Reached at the fishing spot on your epic boat and enjoy the beauty of island.",
    2: "Enjoy voices of birds and hunt wild fishes in evening sunlight.",
    3: "Use spinner rod to hunt fishes, king crabs & lobster in night.",
    4: "Now its raining, Reached at the fishing spot on your epic boat for enjoy vacations.",
    5: "Reached at fishing spot in rainy evening and enjoy the beauty of island.",
    6: "Use spinner rod to hunt fishes, king crabs & lobster.",
    7: "Reached at the fishing spot on your epic boat.",
    8: "Enjoy music at fishing & hunting musical night.",
}
for _n, _same in {9: 7, 10: 8, 11: 1, 12: 2, 13: 3, 14: 4, 15: 5, 16: 6, 17: 7, 18: 8, 19: 7, 20: 8}.items():
    OBJECTIVES[_n] = OBJECTIVES[_same]

# Island centres (x, z, radius scale) of both seas; routes avoid all of them.
ISLANDS_1 = [(-190, 150, 4.5), (230, 250, 5.0), (70, -240, 4.0), (-300, -210, 5.5), (330, -60, 4.0), (-40, 330, 3.5)]
ISLANDS_2 = [(-130, 290, 5.0), (260, 120, 4.5), (-270, -70, 5.0), (130, -310, 4.5), (360, 330, 4.0)]
ALL_ISLANDS = [(x, z) for x, z, _ in ISLANDS_1 + ISLANDS_2]


def sky_for(text):
    t = text.lower()
    if "rain" in t:
        return "rain"
    if "night" in t:
        return "night"
    if "evening" in t:
        return "evening"
    return "day"


# --- geometry ------------------------------------------------------------------------------

def seg_dist(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L2))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def clear_of_islands(a, b):
    return all(seg_dist(c, a, b) >= ISLAND_CLEARANCE for c in ALL_ISLANDS)


def inside(p, margin=0.0):
    return abs(p[0]) < SEA_HALF - margin and abs(p[1]) < SEA_HALF - margin


def route_for(level, rng):
    """Start pose and the chain of points (the last one is the finish)."""
    limit = TIME_LIMITS[level - 1] if level <= 10 else 240
    # 2..4 fishing spots; the shorter limits take fewer, so every stop fits.
    fishing = min(2 + (level % 3), 2 if limit <= 100 else 3 if limit <= 130 else 4)
    plain = 1 + (level - 1) // 7              # 1..3 plain checkpoints
    farm = FARM_MISSIONS.get(level)
    if farm:
        # A farm mission keeps its fishing (the objective speaks of it) and leaves time for the farm.
        fishing = 1 if level <= 10 else 2
        plain = 1
    count = fishing + plain + 1               # + the finish (a farm's pier)
    for _attempt in range(20000):
        heading = rng.uniform(0, 2 * math.pi)
        start = (rng.uniform(-40, 40), rng.uniform(-40, 40))
        pts = [start]
        h = heading
        ok = True
        for k in range(count):
            placed = False
            for _try in range(60):
                turn = math.radians(rng.uniform(-75, 75))
                length = rng.uniform(55, 95)
                nh = h + turn
                p = (pts[-1][0] + math.sin(nh) * length, pts[-1][1] + math.cos(nh) * length)
                if not inside(p, 30) or not clear_of_islands(pts[-1], p):
                    continue
                if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 45 for q in pts[:-1]):
                    continue
                pts.append(p)
                h = nh
                placed = True
                break
            if not placed:
                ok = False
                break
        if not ok:
            continue
        length = sum(math.hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1]) for i in range(len(pts) - 1))
        needed = length / CRUISE + fishing * FISHING_SECONDS
        if farm:
            needed += farm_levels.FARM_SECONDS[farm]
            heading = yaw_to(pts[-2], pts[-1])
            if not farm_levels.farm_fits(pts[-1], heading, ALL_ISLANDS, pts):
                continue
        elif level % 2 == 0:
            needed += 5
        if needed > 0.85 * limit:
            continue
        # Fishing spots: spread along the chain, never the finish.
        kinds = ["plain"] * (count - 1)
        slots = sorted(rng.sample(range(count - 1), fishing))
        for s in slots:
            kinds[s] = "fish"
        return {"start": start, "heading": math.degrees(heading), "points": pts[1:], "kinds": kinds,
                "length": length, "needed": needed, "limit": limit}
    raise SystemExit(f"level {level}: no route fits")


# --- object builders ------------------------------------------------------------------------

def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = scale
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def mesh(model, color=None, unlit=False):
    f = {"model": model}
    if color:
        f["color"] = color
    if unlit:
        f["unlit"] = True
    return {"type": "MeshRenderer", "fields": f}


def box(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center), "isTrigger": trigger}}


def visual(name, model, color=None, position=(0, 0, 0), rotation=None, scale=None):
    return obj(name, position, rotation, scale, [mesh(model, color)])


def yaw_to(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


# --- hazards --------------------------------------------------------------------------------

def offset_point(a, b, t, side, dist):
    x = a[0] + (b[0] - a[0]) * t
    z = a[1] + (b[1] - a[1]) * t
    L = math.hypot(b[0] - a[0], b[1] - a[1]) or 1.0
    nx, nz = (b[1] - a[1]) / L, -(b[0] - a[0]) / L
    return (x + nx * dist * side, z + nz * dist * side)


def far_from_route(p, legs, dist):
    return all(seg_dist(p, a, b) >= dist for a, b in legs) and all(math.hypot(p[0] - c[0], p[1] - c[1]) >= 60 for c in ALL_ISLANDS)


def hazards(level, route, rng, name):
    h = level - 10
    pts = [route["start"]] + route["points"]
    legs = list(zip(pts[:-1], pts[1:]))
    out = []
    # Traffic boats on waypoint loops, clear of every leg.
    loops = (h + 2) // 3
    made = 0
    for attempt in range(400):
        if made == loops:
            break
        a, b = legs[rng.randrange(len(legs))]
        c = offset_point(a, b, rng.uniform(0.3, 0.7), rng.choice([-1, 1]), rng.uniform(60, 80))
        radius = 18.0
        if not inside(c, 40) or not far_from_route(c, legs, radius + 30):
            continue
        loop = f"Traffic{made + 1}"
        wps = []
        for k in range(4):
            ang = math.radians(90 * k)
            wps.append(obj(f"WP{k}", (c[0] + math.sin(ang) * radius, 0.5, c[1] + math.cos(ang) * radius), tag="P",
                           components=[box((4, 4, 4), trigger=True)]))
        wheels = [visual(f"Prop{k}", "cylinder", "#333333", ((-0.5 if k % 2 else 0.5), -0.3, (-2.2 if k < 2 else -1.8)),
                         (0, 0, 90), [0.3, 0.1, 0.3]) for k in range(4)]
        # The boat starts between the last waypoint and the first, facing the first: starting
        # inside a waypoint would pass it out of turn and leave it switched off for the lap.
        bx, bz = c[0] - radius * 0.75, c[1] + radius * 0.65
        boat = obj("Boat", (bx, 0.2, bz), (0, yaw_to((bx, bz), (c[0], c[1] + radius)), 0), components=[
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            box((2.6, 2.0, 6.0), (0, 0.6, 0), trigger=True),
            {"type": "Traffic", "fields": {"speed": 5.0 + 0.2 * h, "waypoints": f"{name}/Hazards/{loop}/Waypoints",
                                           "wheel_rotation_speed": 40.0,
                                           "wheels": [f"{name}/Hazards/{loop}/Boat/Prop{k}" for k in range(4)]}},
            {"type": "trafficCollide"},
        ], children=[visual("Model", "boat_traffic")] + wheels)
        out.append(obj(loop, children=[obj("Waypoints", children=wps), boat]))
        made += 1
    # Obstacles that cost power, beside the legs.
    for k in range(h + 1):
        a, b = legs[k % len(legs)]
        p = offset_point(a, b, rng.uniform(0.25, 0.75), rng.choice([-1, 1]), rng.uniform(14, 22))
        model = rng.choice(["crate", "barrel", "buoy"])
        out.append(obj(f"Obstacle{k + 1}", (p[0], 0.3, p[1]), tag="Obstacle", scale=[2, 2, 2],
                       components=[mesh(model), box((1.2, 1.5, 1.2), (0, 0.5, 0))]))
    # "danger" rocks, further out.
    for k in range(h // 2 + 1):
        a, b = legs[(k * 2 + 1) % len(legs)]
        p = offset_point(a, b, rng.uniform(0.3, 0.7), rng.choice([-1, 1]), rng.uniform(28, 40))
        out.append(obj(f"Rock{k + 1}", (p[0], 0.0, p[1]), (0, rng.uniform(0, 360), 0), [3, 3, 3], tag="danger",
                       components=[mesh("rock", "#5B5752"), box((1.6, 1.6, 1.6), (0, 0.4, 0))]))
    return out


def harbour_barrier(level, route, name):
    """A lifting pole across the approach to the finish; it carries no collider, it only lifts."""
    pts = [route["start"]] + route["points"]
    a, b = pts[-2], pts[-1]
    p = offset_point(a, b, 0.8, 1, 0)
    yaw = yaw_to(a, b)
    return obj("HarbourBarrier", (p[0], 0, p[1]), (0, yaw, 0), components=[
        box((16, 4, 6), (0, 1, 0), trigger=True),
        {"type": "polemove", "fields": {"pole": f"{name}/Hazards/HarbourBarrier/Pole"}},
    ], children=[
        visual("PostLeft", "cylinder", "#D9D9D9", (-7, 0.5, 0), None, [0.6, 3, 0.6]),
        visual("PostRight", "cylinder", "#D9D9D9", (7, 0.5, 0), None, [0.6, 3, 0.6]),
        obj("Pole", (-7, 2.5, 0), components=[
            {"type": "Animation", "fields": {"clips": [{"name": "PoleUp", "duration": 1.5,
                                                         "rotations": [[0, 0, 0], [0, 0, 80]]}]}},
        ], children=[visual("Bar", "cube", "#E03C31", (7, 0, 0), None, [14, 0.35, 0.35])]),
    ])


def docking_spot(level, route, rng, name):
    """A side berth: reaching it places the boat at the berth for a moment and lights the pier."""
    pts = [route["start"]] + route["points"]
    legs = list(zip(pts[:-1], pts[1:]))
    a, b = legs[len(legs) // 2]
    p = offset_point(a, b, 0.5, 1, 24)
    yaw = yaw_to(a, b)
    # The work barge moored at the berth is taken away for the level (the per-level switch).
    return obj("DockArea", (p[0], 0, p[1]), (0, yaw, 0), components=[
        {"type": "TruckDisabling", "fields": {"TrukOffable": f"{name}/Hazards/DockArea/WorkBarge"}},
    ], children=[
        obj("WorkBarge", (2, 0, 0), (0, 90, 0), scale=[2.5, 1, 5], components=[mesh("cube", "#6B4F2A")]),
        obj("DockSpot", components=[
            box((8, 4, 10), (0, 1, 0), trigger=True),
            {"type": "TRACTOR_LOCATION", "fields": {
                "cam": f"{name}/Hazards/DockArea/DockSpot/DockCamera",
                "Location": f"{name}/Hazards/DockArea/DockSpot/Berth"}},
        ], children=[
            obj("Berth", (0, 0.2, 0)),
            obj("DockCamera", (0, 12, -22), (25, 0, 0), active=False,
                components=[{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 2}},
                            {"type": "lookAtSingleTarget", "fields": {"target": f"{name}/Hazards/DockArea/DockSpot/Berth"}}]),
            visual("Pier", "pier", None, (5, 0, 0), (0, 90, 0)),
        ]),
        obj("BerthLights", active=False, children=[
            visual("LampA", "sphere", "#FFE27A", (4, 3, 4), None, [0.6, 0.6, 0.6]),
            visual("LampB", "sphere", "#FFE27A", (4, 3, -4), None, [0.6, 0.6, 0.6]),
        ]),
    ])


def coins(level, route, rng):
    pts = [route["start"]] + route["points"]
    legs = list(zip(pts[:-1], pts[1:]))
    out = []
    for k in range(3 if level > 10 else 2):
        a, b = legs[k % len(legs)]
        p = offset_point(a, b, 0.5, 1, 0)
        out.append(obj(f"Coin{k + 1}", (p[0], 1.2, p[1]), components=[
            mesh("ring", "#F5C542"), box((3, 3, 3), trigger=True),
            {"type": "CashToPick", "fields": {"cashToPick": 50}},
            {"type": "RotateGameObject", "fields": {"rotateTarget": [0, 90, 0], "speed": 1, "dependOnDeltaTime": True}},
        ]))
    return out


def jumping_fish(path):
    """A fish leaping beside a fishing spot every few seconds (an animator trigger)."""
    return obj("JumpingFish", (3.5, -0.6, 2.5), (0, 0, 20), [1.4, 1.4, 1.4], components=[
        mesh("fish_salmon", "#C9D6DF"),
        {"type": "Animator"},
        {"type": "AnimatorMotion", "fields": {"parameter": "Animate", "axis": [0, 1, 0], "amplitude": 1.4,
                                              "speed": 0.8, "mode": 2}},
        {"type": "WaitAndAnimate", "fields": {"_animator": path, "waitTime": 1.0, "repeateTime": 3.0}},
    ])


def start_gate_and_signal(route, name):
    """A gate of two buoys and a banner just past the start, cleared away once sailed through,
    and a signal mast beside the start that shows red for the first seconds, then green."""
    start = route["start"]
    first = route["points"][0]
    yaw = yaw_to(start, first)
    length = math.hypot(first[0] - start[0], first[1] - start[1]) or 1.0
    ux, uz = (first[0] - start[0]) / length, (first[1] - start[1]) / length
    gate = obj("StartGate", (start[0] + ux * 18, 0, start[1] + uz * 18), (0, yaw, 0), components=[
        box((12, 5, 2), (0, 1.5, 0), trigger=True), {"type": "finishScript"},
    ], children=[
        visual("BuoyLeft", "buoy", "#FFFFFF", (-6.5, 0, 0)),
        visual("BuoyRight", "buoy", "#FFFFFF", (6.5, 0, 0)),
        visual("Banner", "cube", "#E03C31", (0, 3.4, 0), None, [13, 0.8, 0.1]),
    ])
    # To starboard of the start (right = (uz, -ux)).
    signal = obj("StartSignal", (start[0] + uz * 7 + ux * 6, 0, start[1] - ux * 7 + uz * 6), (0, yaw, 0), components=[
        {"type": "DestroyObjects", "fields": {"objects_to_destroy": [f"{name}/StartSignal/Red"],
                                              "Showable": [f"{name}/StartSignal/Green"]}},
    ], children=[
        visual("Mast", "cylinder", "#D9D9D9", (0, 2, 0), None, [0.3, 4, 0.3]),
        obj("Red", (0, 4.4, 0), scale=[0.9, 0.9, 0.9], components=[mesh("sphere", "#FF2A2A", unlit=True)]),
        obj("Green", (0, 4.4, 0), scale=[0.9, 0.9, 0.9], active=False, components=[mesh("sphere", "#2AFF5A", unlit=True)]),
    ])
    return [gate, signal]


# --- a level --------------------------------------------------------------------------------

def level_template(level):
    rng = random.Random(7919 * level + 17)
    route = route_for(level, rng)
    name = f"Level{level}"
    pts = route["points"]
    kinds = route["kinds"]
    farm = FARM_MISSIONS.get(level)
    parking = level % 2 == 0 and not farm
    last = f"{name}/Landing" if farm else f"{name}/Finish"
    cps = []
    fish_kind = level % 5
    for k, p in enumerate(pts[:-1]):
        fishing = kinds[k] == "fish"
        nxt = f"{name}/Route/CheckPoint{k + 2}" if k + 1 < len(pts) - 1 else last
        marker = [visual("Ring", "ring", "#FFD400" if fishing else "#2FD4FF", (0, 1.5, 0), (90, 0, 0), [6, 6, 6]),
                  visual("BuoyA", "buoy", "#FF6A00", (5, 0, 0)), visual("BuoyB", "buoy", "#FF6A00", (-5, 0, 0))]
        if fishing:
            marker.append(jumping_fish(f"{name}/Route/CheckPoint{k + 1}/JumpingFish"))
        cps.append(obj(f"CheckPoint{k + 1}", (p[0], 0, p[1]), (0, rng.uniform(0, 360), 0),
                       tag="StopForFishing" if fishing else None, components=[
                           box((12, 6, 12), (0, 1, 0), trigger=True),
                           {"type": "CheckPointController", "fields": {
                               "haveNextCheckPoint": True, "NextCheckPoint": nxt,
                               "fishToPick": (fish_kind + k) % 5 if fishing else 0}},
                       ], children=marker))
        if fishing:
            fish_kind += 1
    end = pts[-1]
    prev = pts[-2]
    if parking:
        finish_components = [box((8, 6, 10), (0, 1, 0), trigger=True), {"type": "finishpoint"}]
        finish_children = [visual("Bay", "quad", "#3CE37A", (0, 0.15, 0), (90, 0, 0), [7, 9, 1]),
                           visual("Pier", "pier", None, (6, 0, 0), (0, 90, 0))]
    else:
        finish_components = [box((14, 6, 14), (0, 1, 0), trigger=True), {"type": "completelevel"}]
        finish_children = [visual("Flag", "cone", "#3CE37A", (0, 3, 0), None, [1.5, 3, 1.5]),
                           visual("Ring", "ring", "#3CE37A", (0, 1.5, 0), (90, 0, 0), [7, 7, 7])]
    finish = obj("Finish", (end[0], 0, end[1]), (0, yaw_to(prev, end), 0), components=finish_components,
                 children=finish_children)
    farm_obj = None
    if farm:
        # The route ends at the farm's pier; the finish is on the farm, opened by the full field bar.
        finish, farm_obj = farm_levels.farm(level, farm, name, end, yaw_to(prev, end))

    route_obj = obj("Route", components=[{"type": "checkPoints", "fields": {
        "CheckPoints": [f"{name}/Route/CheckPoint{k + 1}" for k in range(len(cps))] + [last],
        "CheckPointTarget": f"{name}/Route/CheckPoint1"}}, {"type": "totalCheckPoints"}], children=cps)

    start = route["start"]
    children = [
        obj("StartPoint", (start[0], 0.3, start[1]), (0, route["heading"] + 0.0, 0)),
        route_obj,
        finish,
    ]
    if farm_obj:
        children.append(farm_obj)
    extra = coins(level, route, rng)
    if level > 10:
        hz = hazards(level, route, rng, name)
        if level in (13, 16, 19):
            hz.append(harbour_barrier(level, route, name))
        if level in (14, 17, 20):
            hz.append(docking_spot(level, route, rng, name))
        if farm:
            # Nothing of the sea's hazards on the farm.
            def on_farm(h):
                at = h.get("position") or next((c.get("position") for c in h.get("children", []) if c.get("position")), None)
                return at is not None and farm_levels.inside_farm((at[0], at[2]), end, yaw_to(prev, end), 20.0)
            hz = [h for h in hz if not on_farm(h)]
        children.append(obj("Hazards", children=hz))
        children.append(lever_controls(name))
    # The coins start hidden; a random few show at the start of each run.
    for c in extra:
        c["active"] = False
    children.append(obj("Coins", components=[{"type": "CoinsToENable", "fields": {
        "coins": [f"{name}/Coins/{c['name']}" for c in extra], "coinsInOnelevel": len(extra) + 1}}], children=extra))
    children.extend(start_gate_and_signal(route, name))
    root = obj(name, components=[
        {"type": "levelcontroller", "fields": {"playerPosition": f"{name}/StartPoint"}},
        {"type": "SetSkyBoxOnLoad", "fields": {"otherSkybox": sky_for(OBJECTIVES[level])}},
        {"type": "levelwinshow", "fields": {"levels": name}},
    ], children=children)
    # The level's start pose must face the first checkpoint.
    children[0]["rotation"] = [0, round(yaw_to(start, pts[0]), 3), 0]
    return {"root": root}, route


def rect(anchor, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
                                                "sizeDelta": size, "pivot": [0.5, 0.5]}}


def lever_controls(level_name):
    """The lever controls of levels 11-20: a throttle lever (up ahead, down astern) and a helm
    lever (left and right), each a Slider from -1 to 1 read by its RCC_UIController; held, the
    lever stays where it is pushed, let go it springs back to the middle (its EventTrigger). The
    boat finds them by name."""
    def lever(name, anchor, pos, size, direction, label):
        path = f"{level_name}/LeverControls/{name}"
        call = lambda method, argument=None: dict({"target": path, "component": "RCC_UIController", "method": method},
                                                  **({} if argument is None else {"argument": argument}))
        return obj(name, components=[
            rect(anchor, pos, size),
            {"type": "Slider", "fields": {"minValue": -1, "maxValue": 1, "value": 0, "direction": direction,
                                          "trackColor": "#1E3A5FCC", "fillColor": "#3FA9F5"}},
            {"type": "RCC_UIController", "fields": {"mainSlider": path}},
            {"type": "EventTrigger", "fields": {"onPointerDown": [call("OnPress", True)],
                                                "onPointerUp": [call("OnPress", False), call("sliderSpring")]}},
        ], children=[obj("Label", components=[rect([0.5, 0], [0, -30], [240, 40]),
                                              {"type": "Text", "fields": {"text": label, "fontSize": 26, "alignment": 4,
                                                                          "color": "#FFFFFF"}}])])
    return obj("LeverControls", components=[
        {"type": "Canvas", "fields": {"sortingOrder": 5}},
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}},
    ], children=[
        lever("ThrottleLever", [1, 0], [-130, 230], [110, 320], 2, "AHEAD / ASTERN"),
        lever("HelmLever", [0, 0], [230, 120], [340, 100], 0, "HELM"),
        # Under the HUD's intro line, which shows at the same time, clear of the top rows the
        # banners push down, and narrow enough to pass between the levers on every screen.
        obj("Hint", components=[rect([0.5, 0.5], [0, -140], [600, 70]),
                                {"type": "Text", "fields": {"text": "Right lever: up to sail, down to back off. Left lever: steer.",
                                                            "fontSize": 26, "alignment": 4, "color": "#FFFFFF"}},
                                {"type": "WaitAndDisable2D", "fields": {"waitTime": 8.0}}]),
    ])


# --- environments ---------------------------------------------------------------------------

def island(name, x, z, s, rng, style):
    kids = [visual("Ground", "island", None, (0, 0, 0), (0, rng.uniform(0, 360), 0), [s, s * 0.8, s])]
    for k in range(int(s * 1.5)):
        ang = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.5, 2.2) * s
        model = "palm" if style == 1 else rng.choice(["tree", "rock"])
        kids.append(visual(f"{model.capitalize()}{k + 1}", model, None, (math.sin(ang) * r, s * 0.9, math.cos(ang) * r),
                           (0, rng.uniform(0, 360), 0), [1.5, 1.5, 1.5]))
    if s >= 4.5:
        kids.append(visual("House", "house", None, (s * 0.8, s * 0.9, -s * 0.6), (0, rng.uniform(0, 360), 0), [1.6, 1.6, 1.6]))
    return obj(name, (x, 0, z), components=[box((s * 12, 6, s * 10), (0, 1, 0))], children=kids)


def environment(number):
    rng = random.Random(1000 + number)
    islands = ISLANDS_1 if number == 1 else ISLANDS_2
    style = number
    sea = "#1C6E8C" if number == 1 else "#24506B"
    objects = [
        # The sea: the 11 x 11 plane rolled by the waves, which boats float on.
        obj("Water", (0, 0, 0), scale=[120, 1, 120], components=[
            {"type": "MeshFilter", "fields": {"primitive": "plane"}},
            {"type": "MeshRenderer", "fields": {"color": sea}},
            {"type": "TI_Waves"}]),
        obj("Sun", (0, 50, 0), (50, -30, 0) if number == 1 else (25, 140, 0),
            components=[{"type": "Light", "fields": {"color": "#FFF2D9" if number == 1 else "#FFD2A6",
                                                     "intensity": 1.1 if number == 1 else 0.9}}]),
    ]
    for k, (x, z, s) in enumerate(islands):
        objects.append(island(f"Island{k + 1}", x, z, s, rng, style))
    # The shore: a long beach or cliff line beyond the sailing area, with a harbour and a lighthouse.
    shore_z = 520 if number == 1 else -520
    shore_color = "#E9D8A6" if number == 1 else "#6E6A5E"
    shore = [visual("Land", "cube", shore_color, (0, 1, 0), None, [1200, 4, 80])]
    for k in range(14):
        model = "palm" if number == 1 else "tree"
        shore.append(visual(f"Tree{k + 1}", model, None, (-520 + 80 * k, 3, rng.uniform(-20, 30)), (0, rng.uniform(0, 360), 0), [2, 2, 2]))
    for k in range(4):
        shore.append(visual(f"House{k + 1}", "house", None, (-150 + 100 * k, 3, 20), (0, 180, 0), [2.5, 2.5, 2.5]))
    shore.append(visual("Lighthouse", "lighthouse", None, (380, 3, 0), None, [3, 3, 3]))
    objects.append(obj("Shore", (0, 0, shore_z), (0, 0 if number == 1 else 180, 0), components=[box((1200, 8, 80), (0, 1, 0))], children=shore))
    # Piers along the shore and off two islands.
    for k, (x, z) in enumerate([(-60, shore_z - 55 * (1 if number == 1 else -1)), (140, shore_z - 55 * (1 if number == 1 else -1))]):
        objects.append(obj(f"Pier{k + 1}", (x, 0, z), (0, 0, 0), scale=[2, 2, 2], components=[mesh("pier")]))
    for k, (x, z, s) in enumerate(islands[:2]):
        objects.append(obj(f"IslandPier{k + 1}", (x + s * 8, 0, z), (0, 90, 0), scale=[1.5, 1.5, 1.5], components=[mesh("pier")]))
    # The sky dome the level's sky is drawn on (it keeps still).
    objects.append(obj("Sky", components=[{"type": "rotateSkyBox", "fields": {"rotateSpeed": 1.0}}]))
    # Beyond the sailing area: whatever drifts out ("cutter" flotsam) is taken away.
    for k, (x, z, sx, sz) in enumerate([(0, 560, 1300, 20), (0, -560, 1300, 20), (560, 0, 20, 1300), (-560, 0, 20, 1300)]):
        objects.append(obj(f"SeaEdge{k + 1}", (x, 0, z), components=[box((sx, 12, sz), (0, 0, 0), trigger=True),
                                                                      {"type": "collosion"}]))
    # A harbour truck parked on the first pier: wheel models follow their wheel colliders.
    pier_x, pier_z = -60, shore_z - 55 * (1 if number == 1 else -1)
    truck = "HarbourTruck"
    objects.append(obj(truck, (pier_x, 2.2, pier_z), (0, 90, 0), components=[
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False, "mass": 3000}},
        {"type": "wheelrotate", "fields": {"wheel1": f"{truck}/WheelFront", "wheel2": f"{truck}/WheelRear",
                                           "wh1": f"{truck}/WheelFront", "wh2": f"{truck}/WheelRear"}},
    ], children=[
        visual("Body", "cube", "#2F6FB3", (0, 1.0, 0), None, [2.2, 1.6, 5.0]),
        obj("Cab", (0, 2.1, 1.6), components=[mesh("cube", "#DCE3EA")], scale=[2.1, 1.0, 1.6], children=[
            obj("SteeringWheel", (0.4, 0.1, 0.3), (0, 0, 0), [0.25, 0.05, 0.25],
                components=[mesh("cylinder", "#222222"), {"type": "WheelRot"}]),
        ]),
        obj("WheelFront", (0, 0.45, 1.7), (0, 0, 90), [0.9, 0.4, 0.9],
            components=[mesh("cylinder", "#222222"), {"type": "WheelCollider", "fields": {"radius": 0.45}}]),
        obj("WheelRear", (0, 0.45, -1.7), (0, 0, 90), [0.9, 0.4, 0.9],
            components=[mesh("cylinder", "#222222"), {"type": "WheelCollider", "fields": {"radius": 0.45}}]),
    ]))
    # Markers and life on the water.
    for k in range(10):
        x, z = rng.uniform(-400, 400), rng.uniform(-400, 400)
        if any(math.hypot(x - c[0], z - c[1]) < 70 for c in ALL_ISLANDS):
            continue
        objects.append(obj(f"Buoy{k + 1}", (x, 0, z), components=[mesh("buoy", "#D93A2B" if k % 2 else "#2BA84A"),
                                                                   {"type": "RandomPosition", "fields": {"x": 0.2, "y": 0.4, "z": 0.2}}]))
    for k in range(6):
        objects.append(obj(f"Seagull{k + 1}", (rng.uniform(-300, 300), rng.uniform(18, 30), rng.uniform(-300, 300)),
                           components=[mesh("seagull"), {"type": "RotateGameObject", "fields": {"rotateTarget": [0, 20, 0], "speed": 1, "dependOnDeltaTime": True, "isWorldScale": True}}]))
    for k in range(5):
        objects.append(obj(f"Cloud{k + 1}", (rng.uniform(-500, 500), rng.uniform(80, 120), rng.uniform(-500, 500)),
                           scale=[8, 4, 8], components=[mesh("cloud", "#FFFFFF")]))
    return {"objects": objects}


# --- the gameplay shell -------------------------------------------------------------------------

PLACEHOLDER_HUD = os.path.join(ROOT, "tools", "placeholder_hud.json")


def placeholder_hud():
    with open(PLACEHOLDER_HUD) as f:
        return json.load(f)


VEHICLE_TEMPLATES = [f"PlayerBoat{k}" for k in range(5)]  # in the vehicle selection's order


def gameplay(vehicle_templates=None):
    """"GamePlay": the HUD first (it reads the level at creation, the loader after it), the
    vehicles, the follow camera with the rain, the route arrow and the level loader."""
    vehicle_templates = vehicle_templates or VEHICLE_TEMPLATES
    boats = []
    for k, t in enumerate(vehicle_templates):
        boats.append({"template": t, "name": f"Boat{k}", "active": False, "components": [
            {"type": "LevelFail", "fields": {"GPH": "GameplayHUD"}},
            {"type": "collision"},
        ]})
    paths = [f"Vehicles/Boat{k}" for k in range(len(vehicle_templates))]
    levels = [f"Level{n}" for n in range(1, LEVELS + 1)]
    hud = {"template": "GameplayHUD", "name": "GameplayHUD",
           "overrides": [{"path": "", "type": "Gameplayhud", "fields": {"player": paths}}]}
    if not os.path.exists(os.path.join(TEMPLATES, "GameplayHUD.json")):
        # Until the HUD template lands, keep the placeholder HUD the scene had.
        hud = placeholder_hud()
    return {"objects": [
        hud,
        obj("Vehicles", children=boats),
        obj("FollowCamera", (0, 6, -12), tag="rcccam", components=[
            {"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 1500}},
            {"type": "RCC_Camera", "fields": {"distance": 11, "height": 4.5}},
            {"type": "AudioListener"},
        ], children=[
            obj("Rain", (0, 12, 10), active=False, components=[{"type": "ParticleSystem", "fields": {"preset": "rain"}}]),
        ]),
        obj("RainSound", active=False, components=[
            {"type": "AudioSource", "fields": {"clip": "rain_loop", "loop": True, "playOnAwake": True, "volume": 0.6}}]),
        obj("Music", components=[
            {"type": "AudioSource", "fields": {"clip": "gameplay_music", "loop": True, "playOnAwake": True, "volume": 0.4}}]),
        obj("RouteArrow", components=[{"type": "lookAtPointer"}, {"type": "RouteArrowMount", "fields": {"height": 4.0}}],
            children=[obj("Cone", (0, 0, 0.6), (90, 0, 0), [0.8, 1.6, 0.8], components=[
                          mesh("cone", "#FFD400"),
                          # The follow camera swings close in tight turns; the arrow then fades out of its way.
                          {"type": "CloseCameraFade", "fields": {"camera": "FollowCamera", "fadeDistance": 7.0,
                                                                 "hideDistance": 4.0}}]),
                      visual("Shaft", "cube", "#FFD400", (0, 0, -0.6), None, [0.35, 0.35, 1.4])]),
        intro_cut_scene(),
        obj("LevelLoader", components=[{"type": "levelloader", "fields": {
            "levelsArray": levels, "ships": paths, "shipControls": "GameplayHUD/Canvas/DriveControls/Controls",
            "rain": "FollowCamera/Rain", "rainaudio": "RainSound"}}]),
    ]}


def intro_cut_scene():
    """The level's opening shot: once the objective is closed a camera circles down onto the
    boat, with the follow camera and the drive controls put away until its last key calls
    EndCutScene. It rides above the boat and looks at it."""
    orbit = []
    for k in range(7):
        a = math.radians(200 - 40 * k)
        r = 26 - 2.2 * k
        orbit.append([round(math.sin(a) * r, 2), round(14 - 1.3 * k, 2), round(math.cos(a) * r, 2)])
    return obj("IntroCutScene", components=[{"type": "RouteArrowMount", "fields": {"height": 1.0}}], children=[
        obj("Director", (orbit[0][0], orbit[0][1], orbit[0][2]), components=[
            {"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 1500, "depth": -1}},
            {"type": "Animation", "fields": {"clip": "Intro", "playAutomatically": True, "clips": [
                {"name": "Intro", "duration": 3.0, "positions": orbit,
                 "events": [{"time": 3.0, "function": "EndCutScene"}]}]}},
            {"type": "lookAtSingleTarget", "fields": {"target": "IntroCutScene"}},
            {"type": "FinishTakeToShipcutScene", "fields": {"RccCamera": "FollowCamera",
                                                            "UserControls": "GameplayHUD/Canvas/DriveControls"}},
        ]),
    ])


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    layouts = set()
    for n in range(1, LEVELS + 1):
        doc, route = level_template(n)
        key = tuple((round(p[0]), round(p[1])) for p in route["points"])
        if key in layouts:
            raise SystemExit(f"level {n}: shares its layout")
        layouts.add(key)
        fishing = route["kinds"].count("fish")
        finish_kind = f"farm ({FARM_MISSIONS[n]})" if n in FARM_MISSIONS else "parking" if n % 2 == 0 else "plain"
        print(f"Level{n:2}: {len(route['points']) - 1} checkpoints ({fishing} fishing), {route['length']:.0f} m, "
              f"~{route['needed']:.0f} s of {route['limit']} s, sky {sky_for(OBJECTIVES[n])}"
              f"{', rain' if n in RAIN_LEVELS else ''}, {finish_kind} finish")
        if not args.check:
            write(os.path.join(TEMPLATES, f"Level{n}.json"), doc)
    if not args.check:
        write(os.path.join(SCENES, "Environment_1.json"), environment(1))
        write(os.path.join(SCENES, "Environment_2.json"), environment(2))
        write(os.path.join(SCENES, "GamePlay.json"), gameplay())
    return 0


if __name__ == "__main__":
    sys.exit(main())
