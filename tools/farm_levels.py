"""The farm missions: which levels end at a farm, and the farm each of them carries.

A farm mission sails its route and fishing spots like any level; its chain ends at a farm pier
("Landing", FarmLanding) instead of a finish. There the boat ties up and the skipper goes ashore:
the farm is one object ("Farm") placed beyond the pier, facing along the last leg, so it fits
either sea. On the farm he walks (FarmerMovement), rides machines at their riding points
(DriverRidingHandler, RidingButtonHandling), hitches tools (FarmingToolControle), takes a road
vehicle (RCC_EnterExitCar) and works a field whose progress fills the HUD's field bar (dust,
WheetCutterManager, SeccondLevelManHandler); a full bar opens the farmyard finish (FieldWorkFinish,
completelevel).

Local farm coordinates: x across, z along the last leg, y up; the land's edge at z = 0, the pier
reaching back to z = -11 over the water, the land's top at y = 1.
"""

import math

# Level number -> the farm work played there.
FARM_MISSIONS = {6: "sow", 9: "plough", 12: "harrow", 16: "drill", 18: "water", 19: "spray", 20: "wheat"}

# Seconds the farm takes a fair player (walking, riding, the field, back to the finish), for the
# time limits of levels 1-10.
FARM_SECONDS = {"sow": 40, "plough": 70, "harrow": 75, "drill": 80, "water": 90, "spray": 80, "wheat": 90}

# The field bar's maximum per farm (0 keeps the bar's own: 50, or 200 where the wheat cutter sets it).
BAR_MAX = {"sow": 30, "plough": 40, "harrow": 50, "drill": 50, "water": 50, "spray": 50, "wheat": 0}

PIER_TO_LAND = 12.0                    # m from the landing point to the land's edge
FARM_HALF_WIDTH = 58.0                 # m, across
FARM_DEPTH = 95.0                      # m, along
LAND_TOP = 1.0

TOOLS = {"plough": ("Plough", "plough", "hull"), "harrow": ("Harrow", "harrow", "disc"),
         "drill": ("SeedDrill", "seed_drill", "dril"), "spray": ("Sprayer", "sprayer", "spray_machine")}

HINTS = {
    "sow": "Farm task: sow the brown field on foot. Walk up and down it with the stick until the bar is full.",
    "plough": "Farm task: RIDE the tractor, back it onto the plough and CONNECT, then plough the field until the bar is full.",
    "harrow": "Farm task: RIDE the tractor, back it onto the disc harrow and CONNECT, then harrow the field until the bar is full.",
    "drill": "Farm task: RIDE the tractor, back it onto the seed drill and CONNECT, then drill the field until the bar is full.",
    "water": "Farm task: GET IN the pickup, drive to the watering machine, RIDE it and water the field until the bar is full.",
    "spray": "Farm task: RIDE the tractor, back it onto the sprayer and CONNECT, then spray the field until the bar is full.",
    "wheat": "Farm task: RIDE the wheat cutter, press JOINT and CUTTER, then cut the wheat until the bar is full.",
}


# --- small builders (the same shapes as make_levels.py writes) ---------------------------------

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


def comp(type_name, enabled=None, **fields):
    c = {"type": type_name, "fields": fields}
    if enabled is not None:
        c["enabled"] = enabled
    return c


def visual(name, model, color=None, position=(0, 0, 0), rotation=None, scale=None):
    return obj(name, position, rotation, scale, [mesh(model, color)])


def particles(name, preset, position=(0, 0, 0), rotation=None, active=None, tag=None, play=True, **extra):
    fields = {"preset": preset, "playOnAwake": play}
    fields.update(extra)
    return obj(name, position, rotation, components=[comp("ParticleSystem", **fields)], active=active, tag=tag)


def camera(name, position, rotation, depth=1, active=False):
    return obj(name, position, rotation, active=active,
               components=[comp("Camera", fieldOfView=60, farClipPlane=1500, depth=depth)])


def rect(anchor, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
                                                "sizeDelta": size, "pivot": [0.5, 0.5]}}


def stretch():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                                "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}}


# --- placing the farm ---------------------------------------------------------------------------

def frame(landing, heading_deg):
    """The farm's origin (the land's edge on the pier's line) and its forward and right axes."""
    h = math.radians(heading_deg)
    u = (math.sin(h), math.cos(h))
    r = (math.cos(h), -math.sin(h))
    origin = (landing[0] + u[0] * PIER_TO_LAND, landing[1] + u[1] * PIER_TO_LAND)
    return origin, u, r


def to_world(origin, u, r, x, z):
    return (origin[0] + r[0] * x + u[0] * z, origin[1] + r[1] * x + u[1] * z)


def footprint(landing, heading_deg, margin=0.0):
    """The farm's corners in world x, z (the pier included), grown by `margin`."""
    origin, u, r = frame(landing, heading_deg)
    return [to_world(origin, u, r, x, z) for x, z in
            [(-FARM_HALF_WIDTH - margin, -PIER_TO_LAND - margin), (FARM_HALF_WIDTH + margin, -PIER_TO_LAND - margin),
             (FARM_HALF_WIDTH + margin, FARM_DEPTH + margin), (-FARM_HALF_WIDTH - margin, FARM_DEPTH + margin)]]


def inside_farm(p, landing, heading_deg, margin=0.0):
    origin, u, r = frame(landing, heading_deg)
    dx, dz = p[0] - origin[0], p[1] - origin[1]
    x = dx * r[0] + dz * r[1]
    z = dx * u[0] + dz * u[1]
    return -FARM_HALF_WIDTH - margin <= x <= FARM_HALF_WIDTH + margin and -PIER_TO_LAND - margin <= z <= FARM_DEPTH + margin


def farm_fits(landing, heading_deg, islands, route_points, sea_limit=470.0, island_clearance=70.0):
    """Whether a farm beyond `landing` stays in the sea area, clear of every island and of the route."""
    corners = footprint(landing, heading_deg)
    if any(abs(c[0]) > sea_limit or abs(c[1]) > sea_limit for c in corners):
        return False
    for ix, iz in islands:
        if inside_farm((ix, iz), landing, heading_deg, island_clearance):
            return False
    # The route (all but its last approach) keeps clear of the farm.
    pts = list(route_points)
    for a, b in zip(pts[:-2], pts[1:-1]):
        for k in range(21):
            t = k / 20.0
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            if inside_farm(p, landing, heading_deg, 15.0):
                return False
    a, b = pts[-2], pts[-1]
    for k in range(16):
        t = k / 20.0  # the last leg, up to 5 % before the pier
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        if inside_farm(p, landing, heading_deg, 0.0):
            return False
    return True


# --- the farm's parts ---------------------------------------------------------------------------

def seated_driver(at):
    return obj("Driver", at, active=False, components=[
        mesh("farmer_seated"), comp("Animator"),
        comp("AnimatorMotion", parameter="riding", axis=[0, 1, 0], amplitude=0.04, speed=2.5, mode=2)])


def machine_common(path, seat, cam_pos, cam_rot, smoke_at, point_tag, point_at):
    """What every rideable machine carries: the seat, exhaust, dust, riding point, seated farmer, camera."""
    return [
        obj("FarmerChild", seat),
        particles("smoke", "smoke", smoke_at, emissionEnabled=False),
        particles("Dust", "dust", (0, 0.3, -1.8), tag="dust", play=False),
        obj("RidingPoint", point_at, tag=point_tag, components=[box((2.2, 3, 2.6), (0, 0.5, 0), trigger=True)],
            children=[obj("Ring", (0, -0.95, 0), (90, 0, 0), [2.2, 2.2, 2.2], [mesh("ring", "#3CE37A", unlit=True)])]),
        seated_driver((seat[0], seat[1] - 0.6, seat[2])),
        camera("MachineCam", cam_pos, cam_rot),
    ]


def tractor(p, at):
    """The tractor: mounted at its "ridingPointTractor"; hitches tools at "toolchild"."""
    path = f"{p}/Tractor"
    parts = machine_common(path, (0, 1.7, -0.4), (0, 6.5, -12), (20, 0, 0), (0.4, 2.3, 1.0),
                           "ridingPointTractor", (-2.4, 0.5, -0.2))
    parts.append(obj("toolchild", (0, 0.35, -3.1)))
    return obj("Tractor", at, (0, 0, 0), tag="Player", components=[
        comp("Rigidbody", isKinematic=True, mass=2500, constraints=80),
        box((1.8, 1.6, 3.4), (0, 0.85, 0.2)),
        box((2.6, 2.0, 2.2), (0, 1.0, -3.3), trigger=True),
        comp("FarmMachineDrive", enabled=False, maxSpeed=4.5, turnRate=55),
        comp("FarmingToolControle", enabled=False, connectbtn=f"{p}/FarmControls/Connect",
             Unconnectbtn=f"{p}/FarmControls/Disconnect", animation=f"{p}/FarmControls/ToolAnim",
             PariclarJointpointTH=f"{p}/JointPointTool", PariclarJointpointCutert=f"{p}/JointPointHitch",
             anim=path, cutterAnim=f"{p}/Tool/Body"),
        comp("Animator"),
        mesh("tractor"),
    ], children=parts)


def tool(p, kind, at):
    """A tool waiting at its tool point: the root (tag "tool") with its capsule, its first child the
    body that falls when unhitched, with the working collider and the tool's effects."""
    name, model, work = TOOLS[kind]
    body_children = [
        obj("Model", (0, -0.35, 0), components=[mesh(model)]),
        obj("Work", (0, 0.15, -0.5), tag=work, components=[box((2.4, 1.0, 1.4), trigger=True)],
            children=[obj("MarkPoint", (0, -0.47, -0.6))]),
    ]
    if kind == "harrow":
        for k in range(4):
            body_children.append(obj(f"Disc{k}", (-0.9 + 0.6 * k, 0.05, -0.45), components=[mesh("disc")]))
    if kind == "drill":
        body_children.append(obj("Rotor", (0, 0.0, -0.55), components=[mesh("drill_rotor")]))
        # The hopper's agitator turns at the rotor button's blend (RotaionController's "Blend").
        body_children.append(obj("Agitator", (0, 1.1, 0), (0, 0, 90), [0.6, 0.6, 0.6], components=[
            mesh("disc", "#F2C230"), comp("AnimatorMotion", parameter="Blend", axis=[0, 1, 0], speed=240, mode=1)]))
        body_children.append(obj("particaldrop", (0, -0.1, -0.5), children=[
            particles("Drops", "seed", active=False)]))
    if kind == "spray":
        body_children.append(obj("particalWater", (0, 0.5, -0.8), children=[
            particles(f"Nozzle{k}", "spray", (-2.4 + 1.2 * k, 0, 0), active=False) for k in range(5)]))
    # Working the field shakes the tool a little ("cutterOn"); its own cutter turns ("rotate").
    motion_target = "Model"
    body = obj("Body", (0, 0, 0), components=[
        comp("Rigidbody", useGravity=False, mass=400),
        box((2.0, 0.5, 1.3), (0, 0.45, 0)),
        comp("Animator"),
        comp("AnimatorMotion", parameter="cutterOn", target=motion_target, axis=[1, 0, 0], amplitude=2.0,
             speed=3.0, mode=0),
    ], children=body_children)
    return obj("Tool", at, (0, 0, 0), tag="tool", components=[
        {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 1.1, "height": 2.2}},
    ], children=[body, obj("mapmarker", (0, 2, 0), components=[comp("MinimapMarker", icon="tool", color="#FFD400")])])


def water_machine(p, at):
    path = f"{p}/WaterMachine"
    parts = machine_common(path, (0, 2.0, 1.4), (0, 7, -13), (20, 0, 0), (0.6, 2.5, 2.2),
                           "ridingPoint", (-2.6, 0.5, 1.2))
    parts.append(obj("Boom", (0, 0.6, -2.8), tag="water_machine", components=[box((3.4, 1.2, 1.2), trigger=True)],
                     children=[obj("MarkPoint", (0, -0.57, -0.3))]))
    parts.append(obj("particalWater", (0, 0.9, -2.7), children=[particles("Water", "water", active=False)]))
    return obj("WaterMachine", at, (0, 0, 0), tag="Player", components=[
        comp("Rigidbody", isKinematic=True, mass=3000, constraints=80),
        box((1.9, 2.0, 5.0), (0, 1.1, 0)),
        comp("FarmMachineDrive", enabled=False, maxSpeed=4.0, turnRate=50),
        comp("Animator"),
        mesh("watering_machine"),
    ], children=parts)


def wheat_cutter(p, at):
    path = f"{p}/WheatCutter"
    parts = machine_common(path, (0, 3.0, 1.0), (0, 9, -15), (24, 0, 0), (1.4, 4.2, -2.2),
                           "ridingPoint", (-2.9, 0.5, 0))
    parts += [
        # The reel turns while the cutter runs ("cutterOn") and while it works the field (dust).
        obj("Reel", (0, 1.3, 3.3), children=[obj("Bats", components=[
            mesh("cutter_reel"),
            comp("AnimatorMotion", parameter="cutterOn", axis=[1, 0, 0], speed=220, mode=1)])]),
        # The header's reel works the field like discs: stubble rows behind the cutter.
        obj("Header", (0, 0.8, 3.2), tag="disc", components=[box((5.0, 1.4, 1.4), trigger=True)],
            children=[obj("MarkPoint", (0, -0.77, -7.0))]),
        obj("Cutter", (0, 0.9, 3.7), components=[box((5.2, 1.6, 1.2), trigger=True),
                                                 comp("WheetCutterManager", WheetPartical=f"{path}/Grain")]),
        particles("Grain", "grain", (1.9, 3.3, -2.8), active=False),
        obj("Nose", (0, 1.0, 3.9), tag="CAR", components=[box((1.0, 1.0, 0.6), trigger=True)]),
    ]
    return obj("WheatCutter", at, (0, 0, 0), tag="Player", components=[
        comp("Rigidbody", isKinematic=True, mass=6000, constraints=80),
        box((2.8, 2.6, 4.6), (0, 1.6, -0.5)),
        comp("FarmMachineDrive", enabled=False, maxSpeed=3.6, turnRate=55),
        comp("Animator"),
        mesh("wheat_cutter"),
    ], children=parts)


def pickup(p, at):
    """The farm's road vehicle, a pickup of the car package, steered with the joystick."""
    wheels = [obj(f"Wheel{k}", (x, 0.42, z), components=[comp("WheelCollider", radius=0.4)])
              for k, (x, z) in enumerate([(-0.95, 1.5), (0.95, 1.5), (-0.95, -1.5), (0.95, -1.5)])]
    return obj("Pickup", at, (0, 0, 0), components=[
        comp("Rigidbody", mass=1400),
        box((1.9, 1.0, 4.6), (0, 1.0, 0)),
        comp("RCC_CarControllerV3", useVirtualAxes=True, maxspeed=36, engineTorque=2600, canControl=False,
             runEngineAtAwake=False, steerAngle=32),
        comp("RCC_EnterExitCar", getOutButton=f"{p}/FarmControls/GetOut"),
        mesh("pickup"),
    ], children=wheels)


def walking_farmer(p, kind, road):
    path = f"{p}/Farmer"
    components = [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.45, "height": 1.8, "center": [0, 0.9, 0]}},
        comp("FarmerMovement", ForwardSpeed=4.5, RotationSpeed=140, anim=f"{path}/Model", particle=f"{path}/FeetDust"),
        comp("DriverRidingHandler", Ridingbutton=f"{p}/FarmControls/Ride",
             RidingbuttonThreasure=f"{p}/FarmControls/RideMachine"),
    ]
    if road:
        components.append(comp("RCC_FPSPlayer", rayDistance=3.5, eyeHeight=1.0, getInButton=f"{p}/FarmControls/GetIn"))
    if kind == "sow":
        components.append(comp("SeccondLevelManHandler", MainPlayer=f"{path}/Model", BeejWalaPlayer=f"{path}/Sowing"))
    return obj("Farmer", (0, LAND_TOP, -8), tag="Player", active=False, components=components, children=[
        obj("Model", components=[mesh("farmer"), comp("Animator", startBools=["walk"]),
                                 comp("AnimatorMotion", parameter="walk", axis=[0, 1, 0], amplitude=0.06, speed=2.2,
                                      mode=2)]),
        obj("Sowing", active=False, components=[mesh("farmer_sowing")],
            children=[particles("Seed", "seed", (-0.6, 1.3, 0.5))]),
        particles("FeetDust", "dust", (0, 0.1, -0.3), active=False, rateOverTime=6, startSize=0.3),
        camera("FarmerCam", (0, 4.5, -8), (20, 0, 0), active=True),
    ])


def riding(p, name, machine, ride_button, unride_button):
    return obj(name, components=[comp(
        "RidingButtonHandling", Ridingbutton=f"{p}/FarmControls/{ride_button}",
        UnRidingbutton=f"{p}/FarmControls/{unride_button}",
        HideableObject=[f"{p}/FarmControls/Joystick/WalkLabel"], ShowableObject=[f"{p}/FarmControls/Joystick/DriveLabel"],
        RidingPointGameobject=f"{p}/{machine}/RidingPoint", DriverPerson=f"{p}/{machine}/Driver",
        DriverAnim=f"{p}/{machine}/Driver", ThirdPerson=f"{p}/Farmer", Machine=f"{p}/{machine}",
        MachineCamera=f"{p}/{machine}/MachineCam", ThirdpersonCamera=f"{p}/Farmer/FarmerCam",
        CameraTrauck=f"{p}/YardCam")])


def button(p, name, anchor, pos, label, calls, color="#2E7D32", active=False):
    return obj(name, active=active, components=[
        rect(anchor, pos, [210, 96]),
        {"type": "Image", "fields": {"color": color, "sprite": "rounded"}},
        {"type": "Button", "fields": {"onClick": calls}},
    ], children=[obj("Label", components=[stretch(), {"type": "Text", "fields": {
        "text": label, "fontSize": 28, "alignment": 4, "color": "#FFFFFF", "raycastTarget": False, "fontStyle": 1}}])])


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def controls(p, kind, road):
    """The farm's on-screen controls: the joystick (walking and driving), the buttons the farm components bind,
    and the task's hint. Shown when the skipper lands."""
    right = [1, 0]
    slot_a, slot_b, slot_c, slot_d = [-140, 110], [-140, 230], [-140, 350], [-370, 110]
    items = [
        obj("Joystick", components=[
            rect([0, 0], [190, 190], [280, 280]),
            {"type": "Image", "fields": {"color": "#0000005A", "sprite": "circle"}},
            comp("Joystick", knob=f"{p}/FarmControls/Joystick/Knob"),
        ], children=[
            obj("Knob", components=[rect([0.5, 0.5], [0, 0], [120, 120]),
                                    {"type": "Image", "fields": {"color": "#FFFFFFC8", "sprite": "circle",
                                                                 "raycastTarget": False}}]),
            obj("WalkLabel", components=[rect([0.5, 1], [0, 24], [280, 40]), {"type": "Text", "fields": {
                "text": "WALK", "fontSize": 24, "alignment": 4, "color": "#FFFFFF", "raycastTarget": False}}]),
            obj("DriveLabel", active=False, components=[rect([0.5, 1], [0, 24], [280, 40]), {"type": "Text", "fields": {
                "text": "DRIVE", "fontSize": 24, "alignment": 4, "color": "#FFFFFF", "raycastTarget": False}}]),
        ]),
        # Like the lever hint it goes after a while; the finish's news brings it back.
        obj("Hint", components=[rect([0.5, 1], [0, -190], [1100, 70]), {"type": "Text", "fields": {
            "text": HINTS[kind], "fontSize": 26, "alignment": 4, "color": "#FFFFFF", "raycastTarget": False}},
            comp("WaitAndDisable2D", waitTime=12.0, dontDestroy=True)]),
    ]
    if kind in TOOLS:
        items += [
            button(p, "Ride", right, slot_a, "RIDE", [call(f"{p}/TractorRiding", "RidingButtonHandling",
                                                          "MachineEnabvlingComponent")]),
            button(p, "Unride", right, slot_a, "GET OFF", [call(f"{p}/TractorRiding", "RidingButtonHandling",
                                                               "MachineDisabvlingComponent")], "#C62828"),
            button(p, "Connect", right, slot_b, "CONNECT", [call(f"{p}/Tractor", "FarmingToolControle",
                                                                "ConnectingManager")], "#1565C0"),
            button(p, "Disconnect", right, slot_d, "DISCONNECT", [call(f"{p}/Tractor", "FarmingToolControle",
                                                                      "UnConnectingManager")], "#6A1B9A"),
            button(p, "ToolAnim", right, slot_c, "TOOL", [call(f"{p}/Tractor", "FarmingToolControle",
                                                              "AnimationHandling")], "#F57C00"),
        ]
    else:
        # The button the riding point of the tractor would show; no tractor here.
        items.append(obj("Ride", active=False))
    if kind in ("water", "wheat"):
        machine = "WaterMachine" if kind == "water" else "WheatCutter"
        items += [
            button(p, "RideMachine", right, slot_a, "RIDE", [call(f"{p}/MachineRiding", "RidingButtonHandling",
                                                                 "MachineEnabvlingComponent")]),
            button(p, "UnrideMachine", right, slot_a, "GET OFF", [call(f"{p}/MachineRiding", "RidingButtonHandling",
                                                                      "MachineDisabvlingComponent")], "#C62828"),
        ]
    else:
        items.append(obj("RideMachine", active=False))
    if kind == "wheat":
        items += [
            button(p, "Joint", right, slot_b, "JOINT", [call(f"{p}/CutterControls", "MachineAnimationHandler",
                                                            "JointUnjointbtn")], "#1565C0"),
            button(p, "Cutter", right, slot_c, "CUTTER", [call(f"{p}/CutterControls", "MachineAnimationHandler",
                                                              "Animaterbtnclick")], "#F57C00"),
        ]
    if kind == "drill":
        items.append(button(p, "Rotor", right, [-370, 230], "ROTOR", [
            call(f"{p}/RotorControls", "RotaionController", "AnimationHandling")], "#8D6E63", active=True))
    if road:
        items += [
            button(p, "GetIn", right, slot_b, "GET IN", [call(f"{p}/Farmer", "RCC_FPSPlayer", "GetIn")], "#1565C0"),
            button(p, "GetOut", right, slot_b, "GET OUT", [call(f"{p}/Pickup", "RCC_EnterExitCar", "GetOut")],
                   "#C62828"),
        ]
    return obj("FarmControls", active=False, components=[{"type": "Canvas", "fields": {"sortingOrder": 6}}, stretch()],
               children=items)


def field_volume(p, kind, at, size, tool_kind):
    """A field worked by a machine: the trigger volume with `dust`, the soil, the delivery goal."""
    fields = {"obj": f"{p}/MarkTemplates/Furrow", "ForDisc": f"{p}/MarkTemplates/Stubble"}
    if tool_kind == "harrow":
        fields["RotateableDisks"] = [f"{p}/Tool/Body/Disc{k}" for k in range(4)]
    if tool_kind == "drill":
        fields["DrillRotator"] = f"{p}/Tool/Body/Rotor"
    if kind == "wheat":
        fields["RotateableDisks"] = [f"{p}/WheatCutter/Reel"]
    w, d = size
    soil = "#8B6A43" if kind != "wheat" else "#B89B52"
    children = [obj("Soil", (0, 0.0, 0), scale=[w, 1, d], components=[mesh("field_soil", soil)]),
                obj("Goal", (0, 3, 0), tag="endpoint", components=[comp("MinimapMarker", icon="goal", color="#3CE37A",
                                                                       shown=False)])]
    for k in range(int(w // 6) + 1):
        for side in (-1, 1):
            children.append(visual(f"Fence{side + 1}_{k}", "fence", None, (-w / 2 + 6 * k, 0, side * (d / 2 + 1.5)),
                                   (0, 90, 0)))
    return obj("Field", at, components=[box((w, 4, d), (0, 2, 0), trigger=True), comp("dust", **fields)],
               children=children)


def wheat_stalks(rows, cols, spacing, origin):
    stalks = []
    for r in range(rows):
        for c in range(cols):
            x = origin[0] + (c - (cols - 1) / 2) * spacing
            z = origin[1] + (r - (rows - 1) / 2) * spacing
            stalks.append(obj(f"Stalk{r * cols + c}", (x, LAND_TOP, z), tag="wheet", components=[
                mesh("wheat_stalk"), box((0.35, 1.2, 0.35), (0, 0.6, 0), trigger=True)]))
    return obj("Wheat", children=stalks)


def farm(level, kind, name, landing, heading):
    """The farm object (placed beyond the pier, facing along the last leg) and the landing that
    ends the route."""
    p = f"{name}/Farm"
    road = kind == "water"
    origin, _, _ = frame(landing, heading)
    children = [
        obj("Land", (0, LAND_TOP - 2, FARM_DEPTH / 2), components=[box((2 * FARM_HALF_WIDTH, 4, FARM_DEPTH))],
            children=[obj("Grass", scale=[2 * FARM_HALF_WIDTH, 4, FARM_DEPTH], components=[mesh("cube", "#6DA544")])]),
        visual("Pier", "pier", None, (0, LAND_TOP - 1.1, -6), None, [1.4, 1, 1.2]),
        obj("LandingPoint", (0, LAND_TOP, -8)),
        walking_farmer(p, kind, road),
        camera("YardCam", (0, 20, -10), (38, 0, 0), depth=3),
        obj("MarkTemplates", active=False, children=[visual("Furrow", "furrow"), visual("Stubble", "stubble")]),
        visual("Barn", "barn", None, (-34, LAND_TOP, 22), (0, 90, 0)),
        visual("Hay1", "hay_bale", None, (-26, LAND_TOP, 8), (0, 20, 0)),
        visual("Hay2", "hay_bale", None, (-24.5, LAND_TOP, 10), (0, 70, 0)),
        visual("House", "house", None, (34, LAND_TOP, 20), (0, -90, 0), [2.4, 2.4, 2.4]),
        controls(p, kind, road),
        # The farmyard finish, hidden until the field is done.
        obj("Finish", (-14, LAND_TOP, 8), active=False, components=[box((6, 4, 6), (0, 2, 0), trigger=True),
                                                                    comp("completelevel")],
            children=[visual("Flag", "cone", "#3CE37A", (0, 3, 0), None, [1.5, 3, 1.5]),
                      obj("Ring", (0, 0.1, 0), (90, 0, 0), [5, 5, 5], [mesh("ring", "#3CE37A", unlit=True)])]),
        obj("FarmFinish", components=[comp("FieldWorkFinish", Finish=f"{p}/Finish", Hint=f"{p}/FarmControls/Hint")]),
    ]
    riders = [f"{p}/Farmer"]
    first_task = None
    if kind == "sow":
        children.append(obj("SowField", (0, LAND_TOP, 40), tag="field", components=[box((34, 4, 28), (0, 2, 0), trigger=True)],
                            children=[obj("Soil", scale=[34, 1, 28], components=[mesh("field_soil", "#7A5230")])]))
        first_task = f"{p}/SowField"
    if kind in TOOLS:
        children += [
            tractor(p, (12, LAND_TOP, 16)),
            tool(p, kind, (12, LAND_TOP + 0.35, 7.5)),
            riding(p, "TractorRiding", "Tractor", "Ride", "Unride"),
            obj("JointPointTool", (12, LAND_TOP + 0.05, 7.5), (90, 0, 0), [2.6, 2.6, 2.6],
                [mesh("ring", "#FFD400", unlit=True)]),
            obj("JointPointHitch", (12, LAND_TOP + 0.05, 12.5), (90, 0, 0), [1.6, 1.6, 1.6],
                [mesh("ring", "#FFD400", unlit=True)]),
            field_volume(p, kind, (0, LAND_TOP, 56), (40, 34), kind),
        ]
        riders.append(f"{p}/Tractor/Driver")
        first_task = f"{p}/Tractor/RidingPoint"
        if kind == "drill":
            children.append(obj("RotorControls", components=[comp("RotaionController", anim=f"{p}/Tool/Body")]))
    if kind == "water":
        children += [
            water_machine(p, (34, LAND_TOP, 64)),
            riding(p, "MachineRiding", "WaterMachine", "RideMachine", "UnrideMachine"),
            field_volume(p, kind, (0, LAND_TOP, 52), (40, 30), None),
            pickup(p, (-5, LAND_TOP + 0.1, 12)),
        ]
        riders += [f"{p}/WaterMachine/Driver", f"{p}/Pickup"]
        first_task = f"{p}/Pickup"
    if kind == "wheat":
        children += [
            wheat_cutter(p, (-30, LAND_TOP, 36)),
            riding(p, "MachineRiding", "WheatCutter", "RideMachine", "UnrideMachine"),
            obj("CutterControls", components=[comp("MachineAnimationHandler", AnimationButton=f"{p}/FarmControls/Cutter",
                                                   anim=f"{p}/WheatCutter")]),
            obj("HeaderStand", (-30, LAND_TOP, 40), components=[
                box((4, 3, 3), (0, 1.5, 0), trigger=True),
                comp("MachinesHandler", JointButton=f"{p}/FarmControls/Joint")]),
            field_volume(p, kind, (0, LAND_TOP, 58), (26, 34), None),
            wheat_stalks(20, 15, 1.2, (0, 58)),
        ]
        riders.append(f"{p}/WheatCutter/Driver")
        first_task = f"{p}/WheatCutter/RidingPoint"
    farm_obj = obj("Farm", (origin[0], 0, origin[1]), (0, heading, 0), children=children)
    landing_obj = obj("Landing", (landing[0], 0, landing[1]), (0, heading, 0), components=[
        box((16, 6, 16), (0, 1, 0), trigger=True),
        comp("FarmLanding", Ashore=[f"{p}/FarmControls"], Farmer=f"{p}/Farmer", LandingPoint=f"{p}/LandingPoint",
             FirstTask=first_task, Riders=riders, FieldBarMax=BAR_MAX[kind]),
    ], children=[visual("BuoyA", "buoy", "#3CE37A", (6, 0, 0)), visual("BuoyB", "buoy", "#3CE37A", (-6, 0, 0))])
    return landing_obj, farm_obj
