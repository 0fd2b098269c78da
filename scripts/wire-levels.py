#!/usr/bin/env python3
"""Wires the levels still on the old "TIME'S UP" panel into the game loop.

For every scene of content/project.json with a `GameController` whose HUD placement has no
continue-offer (400) or bonus-result (600) override yet, this applies the wiring that
docs/level-wiring.md describes, the way Level2.json and Level9.json carry it:

- the controller's `OnGameEnd` opens the continue offer (bonus level: the bonus result screen,
  and it hides the in-match display); the old `OnExtraStart` listener goes;
- the HUD placement switches on the menu, wires "TAP TO START", the offer, the result screen
  (player's score = the Team1 drop area, confetti), "PLAY AGAIN" through `InterstitialButton`
  (560; bonus: 660) and the bonus-level button (565), and switches off the result rows of the
  teams the level lacks;
- the old start control (objects 110-112) goes;
- regular levels get the confetti (120-123) under their camera.

Already wired levels are left alone, so running it twice changes nothing. It writes the
scene in the one-object-a-line layout the level files use.

    scripts/wire-levels.py          # wires what is not wired yet
    scripts/wire-levels.py --check  # exits 1 if a level is still unwired
"""
import json
import sys
from pathlib import Path

from levelsjson import dump

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

LOAD_LEVEL_SELECT = [{"ref": 1, "component": "GameController", "method": "LoadLevelSelect"}]

CONFETTI = [
    ("#FFD24A", 80, 0.25), ("#E53935", 60, 0.22), ("#2EAD5B", 60, 0.22), ("#0072B2", 60, 0.22),
]


def is_wired(hud):
    return any(o.get("object") in (400, 600) for o in hud.get("overrides", []))


def confetti(camera):
    objs = []
    for k, (color, count, size) in enumerate(CONFETTI):
        o = {"id": 120 + k, "name": "Confetti", "parent": camera if k == 0 else 120}
        if k == 0:
            o["active"] = False
            o["position"] = [0, -3, 6]
        o["components"] = [{"type": "ParticleEffect", "m_Color": color, "m_Count": count, "m_Lifetime": 3,
                            "m_Speed": 6, "m_Size": size, "m_Spread": 80, "m_Gravity": -5,
                            "m_PlayOnAwake": True}]
        objs.append(o)
    return objs


def wire(scene, bonus, name):
    objs = scene["objects"]
    by_id = {o["id"]: o for o in objs}
    controller = next(o for o in objs if any(c.get("type") == "GameController" for c in o.get("components", [])))
    hud = next(o for o in objs if o.get("template") == "HUD")
    areas = [o for o in objs if o.get("template") == "DropArea"]
    player_area = next(a["id"] for a in areas
                       if any(ov.get("m_CharacterTeam", {}).get("asset") == "teams/Team1" for ov in a.get("overrides", [])))
    camera = next(o["id"] for o in objs if o.get("template") == "mall/MainCamera")
    ctrl, h = controller["id"], hud["id"]

    gc = next(c for c in controller["components"] if c.get("type") == "GameController")
    gc["OnGameEnd"] = [{"ref": h, "object": 600 if bonus else 400, "method": "SetActive", "arg": True}]
    if bonus:
        gc["OnGameEnd"].append({"ref": h, "object": 2, "method": "SetActive", "arg": False})
    gc.pop("OnExtraStart", None)

    end = [dict(c, ref=ctrl) for c in LOAD_LEVEL_SELECT]
    ov = hud.setdefault("overrides", [])
    ov.append({"object": 300, "active": True})
    ov.append({"object": 301, "component": "Button", "m_OnClick": [
        {"ref": ctrl, "component": "GameController", "method": "TryToStartGame"},
        {"ref": h, "object": 300, "method": "SetActive", "arg": False}]})
    ov.append({"object": 400, "component": "EndGameScreen", "m_GameController": {"ref": ctrl}})
    if bonus:
        ov.append({"object": 600, "component": "GameOverBonusScreen",
                   "m_PlayerScore": {"ref": player_area, "component": "TeamScore"}})
        ov.append({"object": 660, "component": "InterstitialButton", "OnClose": end})
    else:
        ov.append({"object": 500, "component": "GameOverScreen",
                   "m_PlayerScore": {"ref": player_area, "component": "TeamScore"}, "m_Confetti": {"ref": 120}})
        ov.append({"object": 560, "component": "InterstitialButton", "OnClose": end})
        ov.append({"object": 565, "component": "Button", "m_OnClick": [
            {"ref": ctrl, "component": "GameController", "method": "LoadBonusLevel"}]})
    for k in range(len(areas), 4):
        ov.append({"object": 511 + k, "active": False})

    objs[:] = [o for o in objs if o["id"] not in (110, 111, 112)]
    if not bonus:
        taken = [i for i in range(120, 124) if i in by_id]
        if taken:
            raise SystemExit(f"{name}: ids {taken} are taken, the confetti needs 120-123")
        objs.extend(confetti(camera))


def main():
    check = "--check" in sys.argv
    project = json.loads((CONTENT / "project.json").read_text())
    unwired = []
    for entry in project["scenes"]:
        path = CONTENT / "scenes" / f"{entry['path']}.json"
        scene = json.loads(path.read_text())
        objs = scene.get("objects", [])
        if not any(c.get("type") == "GameController" for o in objs for c in o.get("components", [])):
            continue
        hud = next((o for o in objs if o.get("template") == "HUD"), None)
        if hud is None or is_wired(hud):
            continue
        unwired.append(entry["name"])
        if not check:
            wire(scene, entry["name"] == "Level Bonus", entry["name"])
            path.write_text(dump(scene["objects"]))
            print(f"wired {entry['name']} ({path.relative_to(ROOT)})")
    if check and unwired:
        print("not wired: " + ", ".join(unwired))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
