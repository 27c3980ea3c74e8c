#!/usr/bin/env python3
"""Makes every sound the game plays, as 16-bit mono WAV files under content/sounds/.

    python3 tools/make_sounds.py           # (re)write content/sounds/*.wav
    python3 tools/make_sounds.py --check   # exit 1 if a file there is missing or out of date

Needs `sox` and `espeak-ng` (Debian packages of the same names); only rebuilding the sounds
does, the game and its tests read the WAV files. Effects are synthesised with sox, the
neighbour's lines are spoken by espeak-ng in a low voice and roughened with sox. sox runs with
repeatable random numbers (-R) and no dither, so the same recipes give the same bytes. Every
clip is peak-normalised to -3 dBFS; loops are made to the length of a whole number of beats.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
OUT = os.path.join(CONTENT, "sounds")
RATE = 22050
# The long loops are band-limited anyway: a lower rate keeps them small.
LOW = 16000
# His voice is cut off above 3.4 kHz, footfalls, heartbeat, breath and drones lower still.
DULL = 11025
FORMAT = ["-c", "1", "-b", "16", "-e", "signed-integer"]
FINISH = ["norm", "-3"]


def sox(*args):
    subprocess.run(["sox", "-R", "-D", "-V1", *args], check=True)


def synth(path, seconds, *effects, rate=RATE):
    """A clip made from nothing: `effects` start with the synth chain."""
    sox("-n", "-r", str(rate), *FORMAT, path, "synth", str(seconds), *effects, *FINISH)


def mix(path, parts, *effects, rate=RATE):
    sox("-m", *parts, "-r", str(rate), *FORMAT, path, *effects, *FINISH)


def concat(path, parts, *effects, rate=RATE):
    sox(*parts, "-r", str(rate), *FORMAT, path, *effects, *FINISH)


def speak(path, text, tmp, pitch=12, speed=125, variant="m3", semitones=-3):
    """The neighbour's voice: espeak-ng, lowered, a little gravel (overdrive), band-limited."""
    raw = os.path.join(tmp, "speech.wav")
    subprocess.run(["espeak-ng", "-v", "en+" + variant, "-p", str(pitch), "-s", str(speed),
                    "-w", raw, text], check=True)
    sox(raw, "-r", str(DULL), *FORMAT, path, "pitch", str(semitones * 100),
        "overdrive", "6", "lowpass", "3400", "highpass", "90", "silence", "1", "0.02", "0.5%",
        "reverse", "silence", "1", "0.02", "0.5%", "reverse", *FINISH)


def step(path, lowpass, seconds=0.14, thump=70):
    """One footfall: a short burst of low noise with a soft thump under it."""
    synth(path, seconds, "brownnoise", "synth", str(seconds), "sine", "mix", str(thump),
          "lowpass", str(lowpass), "fade", "q", "0.004", str(seconds), str(seconds * 0.8),
          rate=DULL)


def steps_loop(path, variants, gap, tmp, rate=DULL):
    """Footfalls one after another, each padded to `gap` seconds: a seamless walking loop."""
    padded = []
    for i, v in enumerate(variants):
        p = os.path.join(tmp, f"pad{i}.wav")
        sox(v, p, "pad", "0", f"{gap - 0.14:.3f}")
        padded.append(p)
    concat(path, padded, rate=rate)


def build(out, tmp):
    def o(name):
        return os.path.join(out, name + ".wav")

    def t(name):
        return os.path.join(tmp, name + ".wav")

    # Footsteps: three variants, the player's walking and running loops, one heavier footfall of
    # his (played a step at a time by his walk).
    step(o("footstep_1"), 500)
    step(o("footstep_2"), 650, thump=64)
    step(t("footstep_3"), 420, thump=76)
    steps_loop(o("walk_loop"), [o("footstep_1"), o("footstep_2"), t("footstep_3"),
                                o("footstep_2")], 0.5, tmp)
    steps_loop(o("run_loop"), [o("footstep_2"), o("footstep_1"), t("footstep_3"),
                               o("footstep_1")], 0.3, tmp)
    step(o("neighbour_step"), 300, seconds=0.18, thump=50)

    # Being seen: a dissonant stab over a noise hit; being caught: a falling boom and his line.
    synth(t("stab"), 1.2, "sine", "220", "synth", "1.2", "sine", "mix", "233", "synth", "1.2",
          "sine", "mix", "311", "fade", "q", "0.005", "1.2", "0.9")
    synth(t("hit"), 1.2, "whitenoise", "lowpass", "1200", "fade", "q", "0.002", "1.2", "1.1")
    mix(o("detect_sting"), [t("stab"), t("hit")])
    synth(t("boom"), 1.0, "sine", "110-40", "synth", "1.0", "brownnoise", "mix", "fade", "q",
          "0.003", "1.0", "0.8", rate=DULL)
    speak(t("gotcha"), "Got you, you little pest!", tmp)
    concat(o("fail"), [t("boom"), t("gotcha")], rate=DULL)

    # The alert message's beeping: two tones, a half second each, looping.
    synth(t("beep_hi"), 0.25, "square", "880", "fade", "q", "0.01", "0.25", "0.05", "pad", "0",
          "0.25")
    synth(t("beep_lo"), 0.25, "square", "660", "fade", "q", "0.01", "0.25", "0.05", "pad", "0",
          "0.25")
    concat(o("alert_beep"), [t("beep_hi"), t("beep_lo")], "lowpass", "3000")

    # His lines.
    speak(o("voice_who"), "Hey! Who's there?", tmp, pitch=20, speed=140)
    speak(o("mutter_1"), "Hmph. Where did I leave my glasses.", tmp)
    speak(o("mutter_2"), "Nobody ever lets me sleep in this street.", tmp, variant="m1")
    speak(o("dialogue_roses"), "Somebody has trampled my roses again. I will find you.", tmp)
    speak(o("scream"), "Aaaaargh!", tmp, pitch=60, speed=90, semitones=0)

    # The chase: a pulsing bass and a high nervous tremolo, three bars at 120 beats a minute,
    # fading out over the last: it plays once, when he first closes in.
    synth(t("bass"), 6, "square", "55", "lowpass", "400", "tremolo", "4", "90", rate=DULL)
    synth(t("tense"), 6, "sine", "880", "synth", "6", "sine", "mix", "932", "tremolo", "8",
          "80", "vol", "0.25", rate=DULL)
    synth(t("tick"), 6, "whitenoise", "highpass", "3500", "tremolo", "8", "100", "vol", "0.3",
          rate=DULL)
    mix(o("chase"), [t("bass"), t("tense"), t("tick")], "fade", "q", "0", "6", "2", rate=DULL)

    # The night garden: wind in low noise, crickets chirping in bursts.
    synth(t("wind"), 4, "brownnoise", "lowpass", "500", "tremolo", "0.4", "60", rate=LOW)
    synth(t("crickets"), 4, "sine", "4300", "tremolo", "30", "100", "tremolo", "1.2", "100",
          "vol", "0.15", rate=LOW)
    mix(o("ambience_night"), [t("wind"), t("crickets")], "fade", "q", "0.05", "4", "0.05",
        rate=LOW)
    # Outside the house in the levels: the crickets alone, under the garden's background.
    synth(o("crickets"), 2, "sine", "4300", "tremolo", "30", "100", "tremolo", "1.5", "100",
          "fade", "q", "0.02", "2", "0.02", rate=LOW)
    # Indoors: a low room hum and a clock.
    synth(t("hum"), 3, "sine", "60", "synth", "3", "brownnoise", "mix", "lowpass", "250",
          "vol", "0.6", rate=LOW)
    synth(t("clock"), 3, "whitenoise", "highpass", "3000", "tremolo", "1", "100", "tremolo",
          "1", "100", "vol", "0.2", rate=LOW)
    mix(o("ambience_indoor"), [t("hum"), t("clock")], rate=LOW)
    # Stepping indoors at night: a low swell.
    synth(o("indoor_sting"), 1.5, "sine", "73", "synth", "1.5", "sine", "mix", "110",
          "synth", "1.5", "sine", "mix", "116", "fade", "t", "0.4", "1.5", "0.8", rate=DULL)

    # Stepping out again: the swell turned round, falling away into the night.
    synth(o("outdoor_sting"), 1.2, "sine", "116", "synth", "1.2", "sine", "mix", "87",
          "synth", "1.2", "sine", "mix", "73", "fade", "q", "0.02", "1.2", "0.9", rate=DULL)

    # Hiding: a heartbeat loop, catching one's breath after it, the rustle of getting in and out.
    synth(t("lub"), 0.12, "sine", "55", "fade", "q", "0.005", "0.12", "0.1", "pad", "0", "0.1",
          rate=DULL)
    synth(t("dub"), 0.1, "sine", "48", "fade", "q", "0.005", "0.1", "0.08", "pad", "0", "0.58",
          rate=DULL)
    concat(o("heartbeat"), [t("lub"), t("dub")], "lowpass", "200", rate=DULL)
    synth(o("breathing"), 3, "pinknoise", "bandpass", "900", "600", "tremolo", "0.67", "100",
          "fade", "q", "0", "3", "1.5", rate=DULL)
    synth(o("hide"), 0.5, "pinknoise", "bandpass", "2200", "1500", "tremolo", "14", "70",
          "fade", "q", "0.05", "0.5", "0.2")
    synth(o("unhide"), 0.45, "pinknoise", "bandpass", "2800", "1800", "tremolo", "18", "70",
          "fade", "q", "0.02", "0.45", "0.25")

    # Doors: the player's creak open and thud shut, the neighbour's heavier door.
    synth(o("door_open"), 0.8, "sawtooth", "180-420", "tremolo", "30", "80", "bandpass",
          "800", "600", "fade", "q", "0.05", "0.8", "0.2")
    synth(o("door_close"), 0.35, "brownnoise", "synth", "0.35", "sine", "mix", "80",
          "lowpass", "300", "fade", "q", "0.003", "0.35", "0.3")
    synth(o("door_creak"), 1.1, "sawtooth", "140-230", "tremolo", "22", "90", "bandpass",
          "600", "400", "fade", "q", "0.1", "1.1", "0.3")

    # The interface: a button click. Survival's grave: a spade biting into earth.
    synth(o("click"), 0.04, "sine", "2000", "fade", "q", "0.001", "0.04", "0.03")
    synth(t("dig"), 0.3, "brownnoise", "highpass", "150", "synth", "0.3", "whitenoise",
          "mix", "lowpass", "2500", "fade", "q", "0.005", "0.3", "0.25")
    concat(o("grave_dig"), [t("dig"), t("dig")])

    # The results panels: keys of a typewriter-like ticker, one key per 0.08 s, looping while
    # the next level's description is typed; a short bright tune for a level won.
    synth(t("key"), 0.02, "whitenoise", "highpass", "2500", "fade", "q", "0.001", "0.02",
          "0.015", "pad", "0", "0.06")
    synth(t("key2"), 0.02, "whitenoise", "bandpass", "1800", "900", "fade", "q", "0.001",
          "0.02", "0.015", "pad", "0", "0.06")
    concat(o("typing"), [t("key"), t("key2"), t("key"), t("key"), t("key2"), t("key")])
    for i, (note, length) in enumerate([("523", 0.18), ("659", 0.18), ("784", 0.18),
                                        ("1047", 0.6)]):
        synth(t(f"win{i}"), length, "triangle", note, "synth", str(length), "sine", "mix",
              note, "fade", "q", "0.01", str(length), str(length * 0.6))
    concat(o("level_complete"), [t(f"win{i}") for i in range(4)], "reverb", "30")

    # The house by itself, among his patrol sounds: a floorboard giving under him.
    synth(o("house_creak"), 0.7, "sawtooth", "90-70", "tremolo", "40", "90", "bandpass",
          "500", "300", "fade", "q", "0.1", "0.7", "0.3")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 if a file under content/sounds/ is missing or differs")
    args = parser.parse_args()
    for tool in ("sox", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: '{tool}' is not installed (Debian package {tool})")

    with tempfile.TemporaryDirectory() as tmp:
        work = os.path.join(tmp, "work")
        fresh = os.path.join(tmp, "out")
        os.makedirs(work)
        os.makedirs(fresh)
        build(fresh, work)
        names = sorted(os.listdir(fresh))
        if args.check:
            stale = []
            for name in names:
                target = os.path.join(OUT, name)
                with open(os.path.join(fresh, name), "rb") as f:
                    made = f.read()
                if not os.path.exists(target) or open(target, "rb").read() != made:
                    stale.append(name)
            extra = sorted(set(os.listdir(OUT)) - set(names)) if os.path.isdir(OUT) else []
            for name in stale:
                print(f"out of date: sounds/{name}")
            for name in extra:
                print(f"not made by this script: sounds/{name}")
            sys.exit(1 if stale or extra else 0)
        os.makedirs(OUT, exist_ok=True)
        for name in os.listdir(OUT):
            if name.endswith(".wav") and name not in names:
                os.remove(os.path.join(OUT, name))
        total = 0
        for name in names:
            shutil.copyfile(os.path.join(fresh, name), os.path.join(OUT, name))
            total += os.path.getsize(os.path.join(OUT, name))
        print(f"wrote {len(names)} sounds, {total / 1024:.0f} KiB, under content/sounds/")


if __name__ == "__main__":
    main()
