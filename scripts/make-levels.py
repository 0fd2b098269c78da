#!/usr/bin/env python3
"""Lays out the mall levels: content/scenes/Level3.json .. Level11.json, Level2.json and
LevelBonus.json, one file per level, from the floor plans and match settings below.

The scene files are the source the game reads and they stay hand-editable (one object a
line, furniture and rivals placed from templates). This script is how they were first laid
out; run it again only to re-lay every level from the table here: it overwrites the files,
and with them whatever was added by hand since (menus, end screens, tutorial wiring), so
once a level has been wired, change its file instead:

    scripts/make-levels.py            # writes the files
    scripts/make-levels.py --check    # only checks the floor plans (no furniture on a drop
                                      # area, a start point or a spawn box; all inside walls)

Coordinates: x east, z north; the follow camera looks north.
"""
import sys
from pathlib import Path

from levelsjson import dump

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

TEAM_COLOURS = {1: "#0072B2", 2: "#E69F00", 3: "#009E73", 4: "#CC79A7"}

# ---------------------------------------------------------------------------------------
# Ids used in every level file.
GAME_CONTROLLER, CAMERA_RIG, CAMERA, ARENA, FLOOR = 1, 2, 3, 4, 5
MALL_FLOOR = 6
PLAYER = 20
FIRST_RIVAL = 21
FIRST_DROP_AREA = 30
SPAWNER, SPECIAL_SPAWNER = 40, 41
HUD = 100
START_CONTROL, TAP_TO_START, TAP_LABEL = 110, 111, 112
FIRST_WALL = 200
FIRST_FURNITURE = 300
FIRST_SPAWN_BOX = 400
FIRST_PRODUCT = 600
FIRST_DECOR = 800


def obj(**kw):
    return {k: v for k, v in kw.items() if v is not None}


# ---------------------------------------------------------------------------------------
# The levels. Sizes are the walkable floor (x by z, in metres); furniture is
# (template, x, z, yaw, length or None, material or None).
def shelf(x, z, yaw=0, length=4.0, material=None):
    return ("mall/Shelf", x, z, yaw, length, material)


def checkout(x, z, yaw=0):
    return ("mall/Checkout", x, z, yaw, None, None)


def pillar(x, z):
    return ("mall/Pillar", x, z, 0, None, None)


def table(x, z):
    return ("mall/Table", x, z, 0, None, None)


def pallet(x, z, yaw=0, length=3.0):
    return ("mall/Pallet", x, z, yaw, length, None)


def fountain(x, z):
    return ("mall/Fountain", x, z, 0, None, None)


PRODUCTS_BASIC = ["products/Cereal", "products/Milk", "products/Soda"]
PRODUCTS_ALL = ["products/Cereal", "products/Milk", "products/Soda", "products/Tv"]
PRODUCTS_ELECTRONICS = ["products/Tv", "products/Tv", "products/Soda", "products/Cereal"]
PRODUCTS_FOOD = ["products/Milk", "products/Soda", "products/Soda", "products/Cereal", "products/Milk"]


def multipliers(start, step, count=12):
    return [round(start + step * i, 2) for i in range(count)]


LEVELS = []

# Level 2: a corner shop; one slow, passive rival; two short shelf rows.
LEVELS.append(dict(
    file="Level2", size=(18, 22), time=75, floor="mall/FloorCream", wall="mall/WallTeal",
    teams=[(1, (-5.5, -8.5)), (2, (5.5, 8.5))],
    player=(-3.0, -7.0),
    rivals=[("rivals/Rookie", 2, (3.0, 7.0), "Dot")],
    furniture=[shelf(-4.5, 1.5, 0, 4), shelf(4.5, -1.5, 0, 4), checkout(-6.2, -4.5, 90), checkout(6.2, 4.5, 90)],
    spawner=dict(delay=2, intervals=[3.0, 2.5], products=PRODUCTS_BASIC,
                 boxes=[(0, 4.5, 10, 4), (0, -4.5, 10, 4)]),
    special=dict(delay=30, intervals=[35], stop=True, box=(0, 0, 2, 2)),
    lying=[(-6, -1, "products/Cereal"), (-2, -3, "products/Milk"), (2, -4, "products/Soda"), (5, -6, "products/Milk"),
           (-5, 5, "products/Soda"), (-1, 4, "products/Cereal"), (2, 3, "products/Milk"), (6, 0, "products/Cereal"),
           (0, 0.5, "products/Soda"), (-3, 8, "products/Milk")],
    multipliers=multipliers(1.0, 0.1),
    shops=[1, 2, 3],
))

# Level 3: grocery aisles; one passive rival, quicker than the first; long shelves north-south.
LEVELS.append(dict(
    file="Level3", size=(22, 26), time=80, floor="mall/FloorSand", wall="mall/WallGreen",
    teams=[(1, (-7.5, -10.5)), (2, (7.5, 10.5))],
    player=(-5.0, -9.0),
    rivals=[("rivals/Passive", 2, (5.0, 9.0), "Pip")],
    furniture=[shelf(-6.0, 1.0, 90, 10), shelf(-2.0, 1.0, 90, 10), shelf(2.0, -1.0, 90, 10), shelf(6.0, -1.0, 90, 10)],
    spawner=dict(delay=2, intervals=[2.5, 2.5, 2.0], products=PRODUCTS_FOOD,
                 boxes=[(-8.9, 0, 1.6, 8), (0, 0, 1.6, 8), (8.9, 0, 1.6, 8), (0, 9.5, 6, 2.0), (0, -9.5, 6, 2.0)]),
    special=dict(delay=25, intervals=[30], stop=True, box=(0, 0, 1.4, 2)),
    lying=[(-4, -3, "products/Milk"), (-4, 3, "products/Cereal"), (0, 4, "products/Soda"), (0, -4, "products/Milk"),
           (4, 2, "products/Soda"), (4, -4, "products/Cereal"), (-9, -2, "products/Milk"), (9, 2, "products/Soda"),
           (-2, -9, "products/Cereal"), (2, 9, "products/Milk"), (-8, 7, "products/Soda"), (8, -7, "products/Milk")],
    multipliers=multipliers(1.0, 0.15),
    shops=[4, 5, 6, 7],
))

# Level 4: the pillar hall; three teams: two passive rivals and one passive-aggressive.
LEVELS.append(dict(
    file="Level4", size=(26, 26), time=90, floor="mall/FloorStone", wall="mall/WallBlue",
    teams=[(1, (-9.5, -9.5)), (2, (9.5, -9.5)), (3, (0, 10.0))],
    player=(-7.0, -7.0),
    rivals=[("rivals/Passive", 2, (7.0, -7.0), "Momo"), ("rivals/Rookie", 2, (9.5, -6.5), "Lulu"),
            ("rivals/PassiveAggressive", 3, (0, 7.5), "Spike")],
    furniture=[pillar(x, z) for x in (-6, 0, 6) for z in (-4, 2, 7) if not (x == 0 and z == 7)] + [pillar(-3, 7), pillar(3, 7)],
    spawner=dict(delay=2, intervals=[2.0, 2.5], products=PRODUCTS_ALL,
                 boxes=[(-3, -1, 4, 4), (3, -1, 4, 4), (-9, 3, 3, 6), (9, 3, 3, 6)]),
    special=dict(delay=20, intervals=[30], stop=True, box=(0, -1, 2, 2)),
    lying=[(-3, -6, "products/Cereal"), (3, -6, "products/Milk"), (-9, 0, "products/Soda"), (9, 0, "products/Tv"),
           (-3, 4, "products/Milk"), (3, 4, "products/Cereal"), (0, -2, "products/Soda"), (-6, 9, "products/Milk"),
           (6, 9, "products/Cereal"), (-10, 5, "products/Milk"), (10, 5, "products/Soda"), (0, 4, "products/Tv")],
    multipliers=multipliers(1.0, 0.2),
    shops=[7, 8, 1, 2],
))

# Level 5: checkout lanes across the middle; a short 60-s dash; a seeker appears.
LEVELS.append(dict(
    file="Level5", size=(24, 28), time=60, floor="mall/FloorMint", wall="mall/WallRose",
    teams=[(1, (-8.5, -11.5)), (2, (8.5, -11.5)), (3, (0, 11.5))],
    player=(-6.0, -9.5),
    rivals=[("rivals/Rookie", 2, (6.0, -9.5), "Bea"), ("rivals/Seeker", 3, (2.0, 9.5), "Goldie")],
    furniture=[checkout(x, 0, 90) for x in (-8.4, -4.2, 0.0, 4.2, 8.4)] + [shelf(-7.5, 6.5, 0, 5), shelf(7.5, 6.5, 0, 5)],
    spawner=dict(delay=1, intervals=[1.8, 2.0], products=PRODUCTS_ALL,
                 boxes=[(0, -6, 16, 4), (0, 5, 6, 4), (-8, 9, 5, 1.5), (8, 9, 5, 1.5)]),
    special=dict(delay=18, intervals=[25], stop=True, box=(-6.3, -3.5, 1.6, 1.6)),
    lying=[(-2.1, -1, "products/Tv"), (2.1, 1, "products/Tv"), (-6.3, 0, "products/Milk"), (6.3, 0, "products/Soda"),
           (-4, -6, "products/Cereal"), (4, -6, "products/Milk"), (0, -4, "products/Soda"), (-3, 5, "products/Cereal"),
           (3, 5, "products/Milk"), (0, 7, "products/Soda"), (-10, 3, "products/Cereal"), (10, 3, "products/Milk")],
    multipliers=multipliers(1.2, 0.2),
    shops=[2, 3, 4, 5],
))

# Level 6: electronics; island shelves round a display stand; the first aggressive rival.
LEVELS.append(dict(
    file="Level6", size=(28, 28), time=100, floor="mall/FloorGrey", wall="mall/WallSlate",
    teams=[(1, (-10.5, -10.5)), (2, (10.5, -10.5)), (3, (0, 11.0))],
    player=(-8.0, -8.0),
    rivals=[("rivals/Aggressive", 2, (8.0, -8.0), "Brute"), ("rivals/PassiveAggressive", 2, (10.5, -7.0), "Nib"),
            ("rivals/Seeker", 3, (-2.0, 8.5), "Goldie"), ("rivals/Passive", 3, (2.0, 8.5), "Flo")],
    furniture=[("mall/Display", 0, 0, 0, None, None), shelf(-6.5, 0, 90, 6, "mall/ShelfSteel"),
               shelf(6.5, 0, 90, 6, "mall/ShelfSteel"), shelf(0, -6.0, 0, 6, "mall/ShelfSteel"),
               shelf(-4.5, 6.5, 0, 4, "mall/ShelfSteel"), shelf(4.5, 6.5, 0, 4, "mall/ShelfSteel")],
    spawner=dict(delay=2, intervals=[1.6, 2.0, 2.4], products=PRODUCTS_ELECTRONICS,
                 boxes=[(-3.5, -2.5, 2.5, 4), (3.5, -2.5, 2.5, 4), (-10, 2, 3, 8), (10, 2, 3, 8), (0, -9.5, 8, 2), (0, 4, 5, 1.5)]),
    special=dict(delay=20, intervals=[30, 30], stop=True, box=(0, 3.2, 2, 1)),
    lying=[(-3.5, -4, "products/Tv"), (3.5, -4, "products/Tv"), (-3.5, 2, "products/Soda"), (3.5, 2, "products/Cereal"),
           (-10, -3, "products/Tv"), (10, 3, "products/Tv"), (-10, 5, "products/Soda"), (10, -3, "products/Cereal"),
           (0, -9, "products/Soda"), (-6, -9, "products/Cereal"), (6, 10, "products/Soda"), (-6, 10, "products/Tv")],
    multipliers=multipliers(1.2, 0.25),
    shops=[5, 6, 7, 8],
))

# Level 7: narrow aisles; four teams; an aggressive rival, a seeker and its slow team-mate.
LEVELS.append(dict(
    file="Level7", size=(30, 30), time=90, floor="mall/FloorWarm", wall="mall/WallGreen",
    teams=[(1, (-11.5, -11.5)), (2, (11.5, -11.5)), (3, (-11.5, 11.5)), (4, (11.5, 11.5))],
    player=(-9.0, -9.0),
    rivals=[("rivals/Aggressive", 2, (9.0, -9.0), "Brute"), ("rivals/PassiveAggressive", 3, (-9.0, 9.0), "Momo"),
            ("rivals/Seeker", 4, (9.0, 9.0), "Goldie"), ("rivals/Rookie", 4, (11.5, 8.5), "Pip")],
    furniture=[shelf(x, z, 90, 5) for x in (-5.8, -3.2, -0.6, 2.0, 4.6) for z in (-3.5, 3.5)],
    spawner=dict(delay=2, intervals=[1.5, 2.0], products=PRODUCTS_ALL,
                 boxes=[(-4.5, 0, 1.0, 12), (-1.9, 0, 1.0, 12), (0.7, 0, 1.0, 12), (3.3, 0, 1.0, 12),
                        (-10, 0, 4, 6), (10, 0, 4, 6), (0, -11, 10, 2), (0, 11, 10, 2)]),
    special=dict(delay=15, intervals=[30], stop=True, box=(-8.2, 0, 1.6, 2)),
    lying=[(-4.5, -4, "products/Milk"), (-1.9, 4, "products/Cereal"), (0.7, -4, "products/Soda"), (3.3, 4, "products/Tv"),
           (-10, -2, "products/Milk"), (10, 2, "products/Soda"), (-10, 3, "products/Tv"), (10, -3, "products/Cereal"),
           (0, -11, "products/Milk"), (0, 11, "products/Cereal"), (-7.5, 0, "products/Soda"), (7.5, -5, "products/Milk")],
    multipliers=multipliers(1.3, 0.25),
    shops=[8, 1, 2, 3],
))

# Level 8: the food court; round tables and two kiosks; a long 120-s match.
LEVELS.append(dict(
    file="Level8", size=(30, 34), time=120, floor="mall/FloorTerracotta", wall="mall/WallSlate",
    teams=[(1, (-11.5, -13.5)), (2, (11.5, -13.5)), (3, (0, 13.5))],
    player=(-9.0, -11.0),
    rivals=[("rivals/Aggressive", 2, (9.0, -11.0), "Brute"), ("rivals/Passive", 2, (11.5, -10.0), "Rook"),
            ("rivals/Seeker", 3, (-2.0, 11.0), "Goldie"), ("rivals/Rookie", 3, (2.0, 11.0), "Flo")],
    furniture=[table(x, z) for x in (-8, -3, 3, 8) for z in (-6, 0, 6)] +
              [("mall/Kiosk", -9.5, 11.0, 0, None, None), ("mall/Kiosk", 9.5, 11.0, 0, None, None)],
    spawner=dict(delay=2, intervals=[1.8, 2.2], products=PRODUCTS_FOOD,
                 boxes=[(-5.5, -3, 2, 4), (5.5, -3, 2, 4), (-5.5, 3, 2, 4), (5.5, 3, 2, 4), (0, -9.5, 8, 2), (0, 9, 6, 1.5)]),
    special=dict(delay=20, intervals=[30, 30, 30], stop=True, box=(0, 0, 2, 2)),
    lying=[(-5.5, -6, "products/Milk"), (5.5, -6, "products/Soda"), (-5.5, 0, "products/Cereal"), (5.5, 0, "products/Milk"),
           (0, -3, "products/Soda"), (0, 3, "products/Cereal"), (-12, 0, "products/Milk"), (12, 0, "products/Soda"),
           (0, -12, "products/Soda"), (-5, 10, "products/Milk"), (5, 10, "products/Cereal"), (0, 7, "products/Tv")],
    multipliers=multipliers(1.3, 0.3),
    shops=[3, 4, 5, 6, 7],
))

# Level 10: the warehouse; pallet stacks in a maze; four teams of hard rivals.
LEVELS.append(dict(
    file="Level10", size=(34, 34), time=105, floor="mall/FloorConcrete", wall="mall/WallBlue",
    teams=[(1, (-13.5, -13.5)), (2, (13.5, -13.5)), (3, (-13.5, 13.5)), (4, (13.5, 13.5))],
    player=(-11.0, -11.0),
    rivals=[("rivals/Veteran", 2, (11.0, -11.0), "Brute"), ("rivals/Aggressive", 2, (13.5, -10.0), "Dot"),
            ("rivals/Veteran", 3, (-11.0, 11.0), "Bash"), ("rivals/PassiveAggressive", 3, (-10.0, 13.5), "Spike"),
            ("rivals/SeekerVeteran", 4, (11.0, 11.0), "Goldie"), ("rivals/PassiveAggressive", 4, (10.0, 13.5), "Rook")],
    furniture=[pallet(-8, -5, 0, 4), pallet(-2, -8, 90, 4), pallet(5, -6, 0, 5), pallet(9, 0, 90, 4),
               pallet(-9, 2, 90, 4), pallet(-3, 3, 0, 4), pallet(3, 5, 90, 4), pallet(-6, 9, 0, 4),
               pallet(6, 10, 0, 4), pallet(0, -1, 0, 2)],
    spawner=dict(delay=2, intervals=[1.3, 1.6, 2.0], products=PRODUCTS_ALL,
                 boxes=[(-12.5, -1, 3, 5), (12.5, 5, 3, 5), (0, -12.5, 8, 3), (-1, 13, 6, 2), (-5, -1, 3, 2), (5.5, 1, 2, 2), (0, 7.5, 2, 2)]),
    special=dict(delay=15, intervals=[25, 25, 25], stop=True, box=(0, 0.8, 2, 1)),
    lying=[(-12, -3, "products/Tv"), (12, 3, "products/Tv"), (-4, -4, "products/Milk"), (4, -3, "products/Cereal"),
           (-6, 5, "products/Soda"), (6, 6, "products/Milk"), (0, -12, "products/Cereal"), (0, 12, "products/Soda"),
           (-12, 6, "products/Milk"), (12, -5, "products/Soda"), (0, 8, "products/Tv"), (-1, -4, "products/Soda")],
    multipliers=multipliers(1.4, 0.3),
    shops=[6, 7, 8, 1, 2],
))

# Level 11: the grand mall; fountain, shelves, checkouts and pillars; the hardest rivals.
LEVELS.append(dict(
    file="Level11", size=(38, 38), time=120, floor="mall/FloorMarble", wall="mall/WallRose",
    teams=[(1, (-15.0, -15.0)), (2, (15.0, -15.0)), (3, (-15.0, 15.0)), (4, (15.0, 15.0))],
    player=(-12.5, -12.5),
    rivals=[("rivals/Veteran", 2, (12.5, -12.5), "Brute"), ("rivals/SeekerVeteran", 2, (15.0, -11.5), "Goldie"),
            ("rivals/Veteran", 3, (-12.5, 12.5), "Bash"), ("rivals/PassiveAggressive", 3, (-11.5, 15.0), "Spike"),
            ("rivals/Veteran", 4, (12.5, 12.5), "Tank"), ("rivals/SeekerVeteran", 4, (11.5, 15.0), "Midas"),
            ("rivals/Passive", 4, (15.0, 11.5), "Rook")],
    furniture=[fountain(0, 0), pillar(-5, -5), pillar(5, -5), pillar(-5, 5), pillar(5, 5),
               shelf(-11, 0, 90, 6), shelf(11, 0, 90, 6), shelf(0, -11, 0, 6), shelf(0, 11, 0, 6),
               checkout(-7, -11, 0), checkout(7, -11, 0), checkout(-7, 11, 0), checkout(7, 11, 0),
               shelf(-8, -6, 0, 3), shelf(8, 6, 0, 3), shelf(-8, 6, 0, 3), shelf(8, -6, 0, 3)],
    spawner=dict(delay=2, intervals=[1.0, 1.3, 1.6], products=PRODUCTS_ALL,
                 boxes=[(-15, 0, 3, 8), (15, 0, 3, 8), (0, -15, 8, 3), (0, 15, 8, 3), (-6, 0, 2, 6), (6, 0, 2, 6),
                        (0, -6.5, 6, 2), (0, 6.5, 6, 2)]),
    special=dict(delay=12, intervals=[20, 20, 20, 20], stop=True, box=(0, -3.5, 2, 1)),
    lying=[(-15, -4, "products/Tv"), (15, 4, "products/Tv"), (-6, -3, "products/Milk"), (6, 3, "products/Cereal"),
           (0, -7, "products/Soda"), (0, 7, "products/Milk"), (-3, -15, "products/Cereal"), (3, 15, "products/Soda"),
           (-15, 5, "products/Milk"), (15, -5, "products/Soda"), (-8, 0, "products/Tv"), (8, 0, "products/Cereal"),
           (-3, 3, "products/Soda"), (3, -3, "products/Milk")],
    multipliers=multipliers(1.5, 0.35),
    shops=[1, 2, 3, 4, 5, 6],
))

# The bonus level: the player's team alone in an open hall raining products; 30 s.
BONUS = dict(
    file="LevelBonus", size=(22, 22), time=30, floor="mall/FloorGold", wall="mall/WallGold",
    teams=[(1, (0, -7.0))],
    player=(3.0, -5.0),
    rivals=[],
    furniture=[pillar(-9, 8), pillar(9, 8), pillar(-9, -2), pillar(9, -2)],
    spawner=dict(delay=1, intervals=[0.25], products=PRODUCTS_ALL + ["products/Tv"],
                 boxes=[(0, 3, 16, 10), (-7, -6, 5, 6), (7, -6, 5, 6)]),
    special=dict(delay=8, intervals=[6], stop=False, box=(0, 4, 8, 6)),
    lying=[(x, z, PRODUCTS_ALL[(i * 3) % 4]) for i, (x, z) in enumerate(
        [(-6, -3), (-3, 0), (0, 2), (3, 0), (6, -3), (-6, 4), (-2, 5), (2, 5), (6, 4), (0, 8)])],
    multipliers=multipliers(1.0, 0.2),
    shops=[4, 5, 6, 7],
    camera_bg="#F3E2A9",
)


# ---------------------------------------------------------------------------------------
def wall_pieces(w, d, material):
    """Four wall pieces standing just outside the floor."""
    t = 0.5
    out = []
    for name, x, z, yaw, length in (("Wall North", 0, d / 2 + t / 2, 0, w + 2 * t),
                                    ("Wall South", 0, -d / 2 - t / 2, 0, w + 2 * t),
                                    ("Wall West", -w / 2 - t / 2, 0, 90, d),
                                    ("Wall East", w / 2 + t / 2, 0, 90, d)):
        out.append((name, x, z, yaw, length))
    return out


def template_scale(tpl, length):
    if length is None:
        return None
    return [length, 1, 1]


def build_level(spec, name):
    w, d = spec["size"]
    objs = []
    teams = spec["teams"]
    team_ids = [t for t, _ in teams]
    area_id = {t: FIRST_DROP_AREA + i for i, (t, _) in enumerate(teams)}

    controller = {"type": "GameController", "m_GameTime": spec["time"],
                  "m_StartCountdown": {"ref": HUD, "object": 52},
                  "m_GameCountdown": {"ref": HUD, "object": 50},
                  "m_ProductSpawners": [{"ref": SPAWNER}, {"ref": SPECIAL_SPAWNER}],
                  "m_BuffScreen": {"ref": HUD, "object": 80},
                  "OnGameStart": [{"ref": SPAWNER, "component": "ProductSpawner", "method": "StartSpawn"},
                                  {"ref": SPECIAL_SPAWNER, "component": "ProductSpawner", "method": "StartSpawn"}],
                  "OnGameEnd": [{"ref": HUD, "component": "MatchEndPanel", "method": "Show"}],
                  "OnExtraStart": [{"ref": HUD, "component": "MatchEndPanel", "method": "Hide"}]}
    objs.append(obj(id=GAME_CONTROLLER, name="GameController", tag="GameController", components=[controller]))
    objs.append(obj(id=CAMERA_RIG, name="Camera Rig", components=[{"type": "CameraFollow", "m_Target": {"ref": PLAYER}, "m_Speed": 5}]))
    objs.append({"id": CAMERA, "template": "mall/MainCamera", "parent": CAMERA_RIG,
                 **({"overrides": [{"component": "Camera", "m_BackgroundColor": spec["camera_bg"]}]} if "camera_bg" in spec else {})})

    # The arena: floor, walls and furniture baked into the walkable mesh.
    # Cells of 0.225 m: two to an agent's radius, and a bake within the load budget.
    objs.append(obj(id=ARENA, name="Arena", components=[{"type": "NavMeshSurface", "m_AgentRadius": 0.45, "m_CellSize": 0.225}]))
    objs.append(obj(id=FLOOR, name="Floor", parent=ARENA, position=[0, -0.5, 0], scale=[w, 1, d],
                    components=[{"type": "MeshRenderer", "m_Mesh": "Box", "m_Material": {"asset": "materials/" + spec["floor"]}},
                                {"type": "BoxCollider"}]))
    for i, (wname, x, z, yaw, length) in enumerate(wall_pieces(w, d, spec["wall"])):
        o = {"id": FIRST_WALL + i, "template": "mall/Wall", "name": wname, "parent": ARENA,
             "position": [x, 0, z], "rotation": [0, yaw, 0], "scale": [length, 1, 1]}
        if spec["wall"] != "mall/WallTeal":
            o["overrides"] = [{"object": 2, "component": "MeshRenderer", "m_Material": {"asset": "materials/" + spec["wall"]}}]
        objs.append(o)
    for i, (tpl, x, z, yaw, length, material) in enumerate(spec["furniture"]):
        o = {"id": FIRST_FURNITURE + i, "template": tpl, "parent": ARENA, "position": [x, 0, z]}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        if length is not None:
            o["scale"] = [length, 1, 1]
        if material:
            o["overrides"] = [{"object": 2, "component": "MeshRenderer", "m_Material": {"asset": "materials/" + material}}]
        objs.append(o)

    # The mall round the arena: its floor and the shop fronts facing the walls.
    objs.append({"id": MALL_FLOOR, "template": "mall/MallFloor"})
    objs.extend(surroundings(spec, w, d))

    # Teams.
    for t, (x, z) in teams:
        objs.append({"id": area_id[t], "template": "DropArea", "name": f"DropArea Team{t}", "position": [x, 0, z],
                     "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": f"teams/Team{t}"},
                                    "m_ProductValuePerLevel": spec["multipliers"]}]})
    px, pz = spec["player"]
    objs.append({"id": PLAYER, "template": "Player", "position": [px, 0, pz],
                 "overrides": [{"component": "CharacterPlayer", "m_DropArea": {"ref": area_id[1]}}]})
    for i, (tpl, team, (x, z), rname) in enumerate(spec["rivals"]):
        personality = personality_of(tpl)
        base, _, speed, chance, seek = RIVALS[tpl]
        ov = [{"component": "CharacterAI", "m_CharacterTeam": {"asset": f"teams/Team{team}"}, "m_DropArea": {"ref": area_id[team]}},
              {"component": "CharacterIOMovement", "m_Speed": speed},
              {"component": "NavMeshAgent", "m_Speed": speed}]
        p = {"component": personality, "m_ChanceToGetAnotherBox": chance}
        if personality == "CharacterAIAggressive":
            p.update({"m_Player": {"ref": PLAYER}, "m_DistanceToSeekPlayer": seek})
        if personality == "CharacterAISpecialProductSeeker":
            p["m_SpecialProductSpawner"] = {"ref": SPECIAL_SPAWNER}
        ov.append(p)
        ov.append({"component": "CharacterName", "m_PlayerName": rname})
        # Rivals face the middle of the arena.
        yaw = 180 if z > 0 else 0
        objs.append({"id": FIRST_RIVAL + i, "template": base, "name": rname, "position": [x, 0, z],
                     **({"rotation": [0, yaw, 0]} if yaw else {}), "overrides": ov})

    # Products lying in the arena at the start, and the two spawners.
    for i, (x, z, tpl) in enumerate(spec["lying"]):
        objs.append({"id": FIRST_PRODUCT + i, "template": tpl, "position": [x, 0.3, z], "rotation": [0, (i * 37) % 180, 0]})
    sp = spec["spawner"]
    box_ids = []
    for i, (x, z, sx, sz) in enumerate(sp["boxes"]):
        bid = FIRST_SPAWN_BOX + i
        box_ids.append(bid)
    objs.append(obj(id=SPAWNER, name="Product Spawner", components=[{
        "type": "ProductSpawner", "m_InitialSpawnDelay": sp["delay"], "m_SpawnIntervals": sp["intervals"],
        "m_StopAfterLastInterval": False, "m_ProductsToSpawn": [{"template": p} for p in sp["products"]],
        "m_AreasToSpawn": [{"ref": b} for b in box_ids]}]))
    for bid, (x, z, sx, sz) in zip(box_ids, sp["boxes"]):
        objs.append(obj(id=bid, name=f"Spawn Box {bid - FIRST_SPAWN_BOX + 1}", parent=SPAWNER, position=[x, 3, z],
                        components=[{"type": "BoxCollider", "enabled": False, "m_IsTrigger": True, "m_Size": [sx, 0.5, sz]}]))
    spc = spec["special"]
    special_box = FIRST_SPAWN_BOX + 50
    objs.append(obj(id=SPECIAL_SPAWNER, name="Special Product Spawner", components=[{
        "type": "ProductSpawner", "m_InitialSpawnDelay": spc["delay"], "m_SpawnIntervals": spc["intervals"],
        "m_StopAfterLastInterval": spc["stop"], "m_ProductsToSpawn": [{"template": "SpecialProduct"}],
        "m_AreasToSpawn": [{"ref": special_box}]}]))
    x, z, sx, sz = spc["box"]
    objs.append(obj(id=special_box, name="Special Spawn Box", parent=SPECIAL_SPAWNER, position=[x, 3.5, z],
                    components=[{"type": "BoxCollider", "enabled": False, "m_IsTrigger": True, "m_Size": [sx, 0.5, sz]}]))

    # The interface: the match HUD with a row per team, and the start control.
    hud_ov = []
    for slot in range(4):
        if slot < len(teams):
            t = teams[slot][0]
            hud_ov.append({"object": 11 + slot, "component": "TeamScoreItem", "m_TeamScore": {"ref": area_id[t]}})
            hud_ov.append({"object": 21 + slot, "component": "Image", "m_Color": TEAM_COLOURS[t]})
        else:
            hud_ov.append({"object": 11 + slot, "active": False})
    objs.append({"id": HUD, "template": "HUD", "overrides": hud_ov})
    objs.append(obj(id=START_CONTROL, name="Start Control", components=[
        {"type": "Canvas", "m_ReferenceResolution": [540, 960], "m_MatchWidthOrHeight": 0, "m_SortingOrder": 10}]))
    objs.append(obj(id=TAP_TO_START, name="Tap To Start", parent=START_CONTROL, components=[
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
        {"type": "Image", "m_Sprite": "square", "m_Color": "#0B122630"},
        {"type": "Button", "m_OnClick": [{"ref": GAME_CONTROLLER, "component": "GameController", "method": "TryToStartGame"},
                                         {"ref": START_CONTROL, "method": "SetActive", "arg": False}]}]))
    objs.append(obj(id=TAP_LABEL, name="Label", parent=TAP_TO_START, components=[
        {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 0], "m_Pivot": [0.5, 0],
         "m_SizeDelta": [0, 120], "m_AnchoredPosition": [0, 150]},
        {"type": "TextLabel", "m_Text": "TAP TO START", "m_FontSize": 60, "m_Color": "#FFFFFF", "m_Alignment": "MiddleCenter"}]))
    return objs


# Rival kinds: (AI template, personality component, top speed, chance to go for another
# product, distance at which an aggressive rival starts chasing the player or None). The
# player's character runs at 5.
RIVALS = {
    "rivals/Rookie": ("AICharacter", "CharacterAIPassive", 3.2, 0.2, None),
    "rivals/Passive": ("AICharacter", "CharacterAIPassive", 3.7, 0.4, None),
    "rivals/PassiveAggressive": ("AICharacterPassiveAggressive", "CharacterAIPassiveAggressive", 4.0, 0.5, None),
    "rivals/Aggressive": ("AICharacterAggressive", "CharacterAIAggressive", 4.2, 0.5, 5.0),
    "rivals/Veteran": ("AICharacterAggressive", "CharacterAIAggressive", 4.7, 0.7, 8.0),
    "rivals/Seeker": ("AICharacterSpecialSeeker", "CharacterAISpecialProductSeeker", 4.2, 0.5, None),
    "rivals/SeekerVeteran": ("AICharacterSpecialSeeker", "CharacterAISpecialProductSeeker", 4.7, 0.65, None),
}


def personality_of(kind):
    return RIVALS[kind][1]


def surroundings(spec, w, d):
    """Shop fronts along the four sides beyond the walls, and pillars of the mall between them."""
    out = []
    colours = spec["shops"]
    nid = FIRST_DECOR
    gap = 3.0  # walkway between the arena wall and the shops
    k = 0
    # North and south rows face the arena; east and west rows turn towards it.
    for side, yaw in (("N", 180), ("S", 0), ("W", 90), ("E", -90)):
        span = w + 12 if side in "NS" else d + 4
        count = max(2, int(span // 9))
        step = span / count
        for i in range(count):
            c = -span / 2 + step * (i + 0.5)
            if side == "N":
                pos = [c, 0, d / 2 + gap + 1.5]
            elif side == "S":
                pos = [c, 0, -d / 2 - gap - 1.5]
            elif side == "W":
                pos = [-w / 2 - gap - 1.5, 0, c]
            else:
                pos = [w / 2 + gap + 1.5, 0, c]
            colour = {"asset": f"materials/mall/Shop{colours[k % len(colours)]}"}
            k += 1
            out.append({"id": nid, "template": "mall/ShopFront", "position": [round(pos[0], 2), 0, round(pos[2], 2)],
                        "rotation": [0, yaw, 0], "scale": [round(step - 0.6, 2), 1, 1],
                        "overrides": [{"object": 3, "component": "MeshRenderer", "m_Material": colour},
                                      {"object": 5, "component": "MeshRenderer", "m_Material": colour},
                                      {"object": 7, "component": "MeshRenderer", "m_Material": colour}]})
            nid += 1
    return out


# ---------------------------------------------------------------------------------------
FOOTPRINT = {"mall/Shelf": (1.0, 1.0), "mall/Checkout": (2.4, 1.0), "mall/Pillar": (0.9, 0.9), "mall/Table": (1.6, 1.6),
             "mall/Pallet": (1.0, 1.6), "mall/Fountain": (4.2, 4.2), "mall/Display": (3.2, 3.2), "mall/Kiosk": (3.0, 2.0)}


def rects(spec):
    out = []
    for tpl, x, z, yaw, length, _ in spec["furniture"]:
        fx, fz = FOOTPRINT[tpl]
        if length is not None:
            fx *= length
        if yaw in (90, -90, 270):
            fx, fz = fz, fx
        out.append((tpl, x - fx / 2, x + fx / 2, z - fz / 2, z + fz / 2))
    return out


def overlaps(a, b, margin=0.0):
    return a[0] - margin < b[1] and b[0] - margin < a[1] and a[2] - margin < b[3] and b[2] - margin < a[3]


def check(spec):
    errors = []
    w, d = spec["size"]
    furn = rects(spec)
    def inside(r, m=0.0):
        return -w / 2 + m <= r[0] and r[1] <= w / 2 - m and -d / 2 + m <= r[2] and r[3] <= d / 2 - m
    for f in furn:
        if not inside(f[1:], 0.9):
            errors.append(f"{f[0]} at {f[1:]} is too near the wall for an agent to pass")
    things = []
    for t, (x, z) in spec["teams"]:
        things.append((f"drop area {t}", (x - 2, x + 2, z - 2, z + 2)))
    px, pz = spec["player"]
    things.append(("player", (px - 0.6, px + 0.6, pz - 0.6, pz + 0.6)))
    for tpl, team, (x, z), n in spec["rivals"]:
        things.append((n, (x - 0.6, x + 0.6, z - 0.6, z + 0.6)))
    for x, z, sx, sz in spec["spawner"]["boxes"]:
        things.append((f"spawn box at {x},{z}", (x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2)))
    x, z, sx, sz = spec["special"]["box"]
    things.append((f"special box at {x},{z}", (x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2)))
    for x, z, tpl in spec["lying"]:
        things.append((f"{tpl} at {x},{z}", (x - 0.4, x + 0.4, z - 0.4, z + 0.4)))
    for n, r in things:
        if not inside(r, 0.0):
            errors.append(f"{n} {r} is outside the floor {w}x{d}")
        for f in furn:
            if overlaps(r, f[1:], 0.25):
                errors.append(f"{n} {r} overlaps {f[0]} {f[1:]}")
    return errors


def main():
    only_check = "--check" in sys.argv
    failed = False
    for n, spec in enumerate(LEVELS + [BONUS]):
        errs = check(spec)
        for e in errs:
            print(f"{spec['file']}: {e}")
        failed |= bool(errs)
        if not only_check and not errs:
            (SCENES / f"{spec['file']}.json").write_text(dump(build_level(spec, spec["file"])))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
