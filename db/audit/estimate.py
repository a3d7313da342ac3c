#!/usr/bin/env python3
"""First-principles time estimates per work step, written to independent.csv.

Each row is one operation: the machine time from cutting data and passes, the
auxiliary time of the step as its note describes it, and the allowance for
service, rest and personal needs (8 % machines, 9 % grinding, 10 % bench).
Reference: 45 steel (about 200 HB), Ra 3.2, a conventional workshop.
Run: python3 db/audit/estimate.py > db/audit/independent.csv
"""
import math
import sys

pi = math.pi

# Spindle speeds and feeds the machines offer.
CA6140 = [10, 12.5, 16, 20, 25, 32, 40, 50, 63, 80, 100, 125, 160, 200, 250, 320, 400, 450, 500, 560, 710,
          900, 1120, 1400]
X5032 = [30, 37.5, 47.5, 60, 75, 95, 118, 150, 190, 235, 300, 375, 475, 600, 750, 950, 1180, 1500]
XFEED = [23.5, 30, 37.5, 47.5, 60, 75, 95, 118, 150, 190, 235, 300, 375, 475, 600, 750, 950, 1180]
Z3040 = [25, 40, 63, 80, 100, 125, 160, 200, 250, 320, 400, 500, 630, 800, 1000, 1250, 1600, 2000]
ZFEED = [0.04, 0.06, 0.08, 0.10, 0.13, 0.16, 0.20, 0.25, 0.32, 0.40, 0.50, 0.63, 0.80, 1.00, 1.25, 1.60, 2.00]
T68 = [20, 25, 32, 40, 50, 64, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000]
B6065 = [12.5, 17.5, 25, 36, 50, 71]


def lower(values, x):
    """The largest machine value not above x by more than 3 % (the smallest if none)."""
    ok = [v for v in values if v <= x * 1.03]
    return max(ok) if ok else values[0]


def speed(v, d, machine):
    """Spindle speed for cutting speed v (m/min) on diameter d (mm)."""
    return lower(machine, 1000.0 * v / (pi * d))


def g(x):
    return f"{x:g}" if abs(x - round(x)) < 1e-9 else f"{x:.3g}" if x < 10 else f"{x:.1f}".rstrip("0").rstrip(".")


def cut(passes, length, n, f, what="切削"):
    """Passes of a length at n r/min and feed f mm/r."""
    t = passes * length / (n * f)
    p = f"{passes} 刀×" if passes != 1 else ""
    return (f"{what} {p}{g(length)} mm／({g(n)} r/min×{g(f)})", t)


def feedcut(passes, length, vf, what="切削"):
    """Passes of a length at a table feed vf mm/min."""
    t = passes * length / vf
    p = f"{passes} 刀×" if passes != 1 else ""
    return (f"{what} {p}{g(length)} mm／{g(vf)} mm/min", t)


def shaper_n(stroke):
    """Double strokes per minute: cutting 17 m/min, return 27 m/min, B6065 steps."""
    n = 1000.0 / (stroke / 17.0 + stroke / 27.0)
    return lower(B6065, n), n


rows = []


def row(process, item, ins, steps, allowance, flats=""):
    ins = list(ins) + [""] * (4 - len(ins))
    op = sum(m for _, m in steps)
    extra = op * allowance
    est = op + extra
    text = "，".join(f"{t} {m:.2f}" for t, m in steps)
    text += f"，作业时间 {op:.2f}，布置与休息 {round(allowance * 100):d} % {extra:.2f}"
    assert "," not in text, text
    rows.append([process, str(item)] + [str(x) for x in ins] + [flats, f"{est:.2f}", text])


M = 0.08   # machines
GR = 0.09  # grinding
BENCH = 0.10

# ---------------------------------------------------------------- 车 lathe CA6140
# 1 车外圆: D, L. 3 mm a side in two passes, v 100, f 0.3; loading by weight.
for D, L, kg, load, trial, ret, start in [
        (20, 50, 0.2, 0.4, 1.0, 0.2, 0.2),
        (50, 200, 3.9, 1.0, 1.4, 0.3, 0.3),
        (150, 1000, 150, 10.0, 3.0, 0.6, 0.5)]:
    n = speed(100, D + 3, CA6140)
    row("车", 1, [D, "", L], [
        cut(2, L + 5, n, 0.3),
        (f"装夹找正与卸下（毛坯 Ø{D + 6}×{L}，约 {g(kg)} kg{'，行车吊装，卡盘加尾座顶尖' if kg > 25 else ''}）", load),
        ("对刀试切与测量（两刀）", trial),
        ("开停车与进退刀", start),
        ("两刀退刀回程", ret)], M)

# 2 钻孔: d, L. Tailstock drilling, v 20, f 0.04 + 0.006 d (the nearest lower step).
for d, L, mount, retracts in [(10, 30, 0.3, 1), (20, 50, 0.4, 1), (50, 200, 0.6, 3)]:
    n = speed(20, d, CA6140)
    f = round(0.04 + 0.006 * d, 3)
    length = L + 0.3 * d + 2 + 3
    row("车", 2, [d, "", L], [
        cut(1, length, n, f, "钻削（含钻尖 0.3d、引入 2、钻透 3）"),
        ("装钻头与移尾座", mount),
        ("开停车与引钻", 0.2 if d < 40 else 0.4),
        (f"退屑 {retracts} 次", retracts * (0.15 if d < 40 else 0.4)),
        ("测量", 0.15 if d < 40 else 0.3)], M)

# 3 车内孔: d, L. 2 mm a side in two passes, v 80, f 0.2; clamping of the part counted.
for d, L, kg, load, trial, ret in [
        (30, 50, 1.1, 0.6, 1.5, 0.2),
        (100, 150, 12, 1.5, 2.0, 0.4),
        (200, 300, 45, 6.0, 2.5, 0.6)]:
    n = speed(80, d - 2, CA6140)
    row("车", 3, [d, "", L], [
        cut(2, L + 5, n, 0.2),
        (f"工件装夹与卸下（约 {g(kg)} kg{'，行车' if kg > 25 else ''}）", load),
        ("对刀试切与内径测量（两刀）", trial),
        ("开停车", 0.2 if d < 150 else 0.3),
        ("退刀回程", ret)], M)

# 4 车外锥面: D, L. Compound rest swivelled, hand feed 0.2, mean 4 mm a side in 4 passes.
for D, L, fits, fit in [(40, 30, 3, 0.8), (100, 100, 3, 1.0), (120, 130, 3, 1.2)]:
    n = speed(80, D, CA6140)
    row("车", 4, [D, "", L], [
        cut(4, L + 3, n, 0.2, "小刀架手动进给车锥"),
        ("转小刀架按刻度扳角与紧固", 1.5),
        ("首件试配后修正角度", 1.0),
        ("对刀", 0.3),
        (f"锥度量规涂色试配 {fits} 次", fits * fit),
        ("4 刀回程", 4 * (0.15 if L < 60 else 0.3)),
        ("开停车", 0.2)], M)

# 5 滚花: D, L. v 15, f 0.3, two passes.
for D, L, aux in [(30, 30, 2.1), (80, 100, 2.5)]:
    n = speed(15, D, CA6140)
    row("车", 5, [D, "", L], [
        cut(2, L + 3, n, 0.3, "滚压"),
        ("装滚花刀对中心与对正", 0.8),
        ("首次压入检查花纹（防乱纹）与两次检查", 0.8 if D < 50 else 1.0),
        ("开停车与回程", aux - 1.6 if D < 50 else aux - 1.8)], M)

# 6 车成形面: D, L (width of the form). Radial plunge of the form tool, 2 mm + 1 mm approach;
# radial feed 0.05 mm/r for narrow forms, 0.04 for 40 mm wide ones (chatter).
for D, L, f, setup, checks in [(40, 20, 0.05, 2.0, 1.2), (80, 40, 0.04, 2.5, 1.6)]:
    n = speed(60, D, CA6140)
    row("车", 6, [D, "", L], [
        cut(1, 3, n, f, "成形刀径向切入"),
        ("装成形刀并按样板对刀（中心高与方向）", setup),
        ("试切与样板透光检查 2 次", checks),
        ("开停车与退刀", 0.3)], M)

# 7 车偏心外圆: D, L. Four-jaw chuck, indicator on the eccentric, n <= 400, f 0.2, 3 passes.
for D, L, kg, setup, unload, trial, ret in [
        (40, 50, 2, 10.0, 0.5, 1.8, 0.3),
        (100, 150, 25, 20.0, 2.0, 2.5, 0.6)]:
    n = speed(50, D, CA6140)
    n = min(n, 400)
    row("车", 7, [D, "", L], [
        cut(3, L + 3, n, 0.2),
        (f"四爪卡盘装夹并用百分表找正偏心（约 {g(kg)} kg{'，行车' if kg > 20 else ''}）", setup),
        ("卸下", unload),
        ("对刀试切与测量", trial),
        ("回程与开停车", ret + 0.3)], M)

# 8 车槽: depth t, width b. 4 mm blade, plunges by blade width, n by max(Ø50, 8t), v 40, f 0.08.
for t, b, plunges, clean, aux in [(3, 4, 1, 0.0, 1.15), (10, 20, 5, 1.0, 2.0), (20, 30, 8, 2.3, 2.6)]:
    Dw = max(50, 8 * t)
    n = speed(40, Dw, CA6140)
    steps = [cut(plunges, t + 1, n, 0.08, f"切入（工件按 Ø{Dw}）")]
    if clean:
        steps.append(("槽底横向修光", clean))
    steps.append(("对刀（量轴向位置）、测量槽宽槽深、开停车、逐刀移位", aux))
    row("车", 8, [t, "", b], steps, M)

# 9 外圆倒角: D, a (a <= D/4). Same setting as the turning; v 80, f 0.2.
for D, a, aux in [(20, 1, 0.4), (50, 2, 0.5), (150, 5, 0.6)]:
    n = speed(80, D, CA6140)
    row("车", 9, [D, "", a], [
        cut(1, a + 0.5, n, 0.2, "倒角"),
        ("换刀（转刀架）、对刀、开停车、目测检查", aux)], M)

# 10 内孔倒角: D, a (a <= D/5). v 60, f 0.15.
for D, a, aux in [(30, 1.5, 0.5), (100, 3, 0.6), (200, 5, 0.7)]:
    n = speed(60, D, CA6140)
    row("车", 10, [D, "", a], [
        cut(1, a + 0.5, n, 0.15, "倒角"),
        ("换刀、对刀、开停车、检查", aux)], M)


# 11, 12 外/内圆弧: D, R. Corner material 0.215 R² cut in 2 mm layers; one finishing pass along
# the arc by two hand wheels plus a touch-up; R-gauge checks.
def arc(process_item, D, R, v, fr, ff, layers, touch, checks, check_each):
    n = speed(v, D, CA6140)
    rough_len = 0.215 * R * R / 2.0
    arc_len = pi / 2 * R
    return row("车", process_item, [D, "", R], [
        cut(1, round(rough_len, 1), n, fr, f"分层粗车（圆角余量 0.215R²／每层 2 mm，共 {layers} 层）"),
        (f"{layers} 层进退刀", layers * (0.1 if R < 20 else 0.15)),
        cut(1, round(arc_len, 1), n, ff, "沿圆弧精车一刀"),
        ("局部修光", touch),
        ("按 R 规对刀", 0.5),
        (f"R 规检查 {checks} 次", checks * check_each),
        ("开停车", 0.2)], M)


arc(11, 60, 10, 60, 0.25, 0.1, 2, 0.3, 2, 0.3)
arc(11, 200, 50, 60, 0.25, 0.1, 12, 2.0, 3, 0.4)
arc(12, 50, 10, 50, 0.15, 0.08, 2, 0.4, 2, 0.4)
arc(12, 200, 40, 50, 0.15, 0.08, 10, 2.0, 3, 0.5)


# 13 车外螺纹: M, L. HSS v 12, 0.15 mm a pass on the thread depth 0.613 P, two spring passes;
# each pass cut, return by reversing the spindle (half nut kept), retract and set the depth.
def thread(item, M_, P, L, v, per_pass, depth_k, idle, aux, note):
    n = speed(v, M_, CA6140)
    depth = depth_k * P
    passes = math.ceil(depth / per_pass - 1e-9) + 2
    tcut = (L + 3) / (n * P)
    row("车", item, [M_, "", L], [
        (f"{passes} 刀（牙深 {depth:.2f}／{per_pass} + 2 光刀）×(切削 {g(L + 3)} mm／({g(n)} r/min×{g(P)}) "
         f"+ 反车退回 + 退刀进刀 {idle})", passes * (2 * tcut + idle)),
        (note, aux)], M)


thread(13, 10, 1.5, 20, 12, 0.15, 0.6134, 0.12, 2.0, "螺纹刀按样板对刀、开合螺母与对牙、环规检查 2 次")
thread(13, 20, 2.5, 40, 12, 0.15, 0.6134, 0.15, 2.2, "螺纹刀按样板对刀、开合螺母与对牙、环规检查 2 次")
thread(13, 48, 5, 100, 12, 0.15, 0.6134, 0.2, 2.9, "螺纹刀按样板对刀、开合螺母与对牙、环规检查 2 次")
thread(14, 20, 2.5, 30, 10, 0.12, 0.5413, 0.18, 2.4, "内螺纹刀对刀、对牙、塞规检查 2 次")
thread(14, 48, 5, 60, 10, 0.12, 0.5413, 0.2, 2.8, "内螺纹刀对刀、对牙、塞规检查 2 次")

# 15 车套类内孔: outside D, bore d; sleeve length = D; 2 mm a side in two passes, v 80, f 0.2.
for D, d, kg, load, trial, ret in [(30, 16, 0.15, 0.4, 1.4, 0.15), (60, 40, 0.74, 0.6, 1.7, 0.2),
                                   (200, 150, 21.6, 3.0, 2.3, 0.4)]:
    n = speed(80, d - 2, CA6140)
    row("车", 15, [D, "", d], [
        cut(2, D + 5, n, 0.2),
        (f"装夹与卸下（套 Ø{D}×{D}，约 {g(kg)} kg）", load),
        ("对刀试切与内径测量", trial),
        ("开停车", 0.2),
        ("回程", ret)], M)

# 16 车台阶轴: D, d, H, h. Turn D over H (3 mm a side, two passes), remove the step to d over h
# (3 mm a pass), last pass on d, face the shoulder; v 100, f 0.3; loading.
for D, d, H, h, kg, load, trialD, trial_d, length_set, start, retD in [
        (30, 20, 100, 30, 0.8, 0.6, 1.4, 0.7, 0.3, 0.3, 0.2),
        (50, 30, 200, 60, 3.9, 1.2, 1.6, 0.8, 0.4, 0.4, 0.3),
        (150, 90, 1000, 300, 150, 10.0, 3.0, 1.5, 0.6, 0.6, 1.0)]:
    n1 = speed(100, D + 3, CA6140)
    depth = (D - d) / 2.0
    rough = math.ceil((depth - 0.5) / 3.0 - 1e-9)
    n2 = speed(100, (D + d) / 2.0 + 2, CA6140)
    n3 = speed(100, d, CA6140)
    row("车", 16, [D, d, H, h], [
        cut(2, H + 5, n1, 0.3, f"车大径 D"),
        cut(rough, h + 2, n2, 0.3, f"台阶粗车（单边 {g(depth)} mm）"),
        cut(1, h + 2, n3, 0.3, "小径最后一刀"),
        cut(1, depth, n3, 0.1, "车台阶面"),
        (f"装卸（约 {g(kg)} kg{'，行车，卡盘加顶尖' if kg > 25 else '，加顶尖'}）", load),
        ("大径对刀试切测量", trialD),
        ("小径试切测量", trial_d),
        ("台阶长度定位测量", length_set),
        (f"进退刀 {rough + 1} 次", (rough + 1) * (0.12 if D < 100 else 0.4)),
        ("开停车与回程", start + retD)], M)

# 17 车台阶孔: d, d1, H, h. Bore d through H (2 mm a side, two passes), enlarge to d1 over h
# (2 mm or 3 mm a pass), face the bottom; v 80, f 0.2; no loading in the step.
for d, d1, H, h, ap, aux in [(30, 40, 100, 60, 2, 3.75), (100, 130, 300, 200, 3, 8.3)]:
    n1 = speed(80, d - 2, CA6140)
    side = (d1 - d) / 2.0
    p2 = math.ceil((side - 1.0) / ap - 1e-9) + 1
    n2 = speed(80, d1 - 3, CA6140)
    row("车", 17, [d, d1, H, h], [
        cut(2, H + 5, n1, 0.2, "小孔车通"),
        cut(p2, h + 2, n2, 0.2, f"大孔扩车（单边 {g(side)} mm）"),
        cut(1, side, n2, 0.1, "孔底台阶面"),
        ("对刀试切、测量两孔与深度、各刀回程、开停车", aux)], M)

# 18 车端面: D. Two facing passes (f 0.3 and 0.15) at one speed by D, v 100; loading (<= 20 kg).
for D, load, other in [(50, 0.6, 1.3), (200, 2.0, 1.6), (300, 2.5, 1.6)]:
    n = speed(100, D, CA6140)
    row("车", 18, [D], [
        cut(1, D / 2 + 2, n, 0.3, "粗车端面"),
        cut(1, D / 2 + 2, n, 0.15, "精车端面"),
        ("装卸", load),
        ("对刀、试切测量长度、开停车、回程", other)], M)

# 19 钻中心孔: D. Centre drill about 2 % of D (1 to 6 mm), hand feed.
for D, dc, depth, n, f, aux in [(20, 1, 2.5, 1120, 0.03, 0.7), (50, 1, 2.5, 1120, 0.03, 0.7),
                                (150, 3, 7, 560, 0.05, 0.85)]:
    row("车", 19, [D], [
        cut(1, depth + 0.5, n, f, f"中心钻 Ø{dc} 钻入"),
        ("装钻夹头与中心钻、移尾座锁紧、开停车、退出检查", aux)], M)

# 20 切断: D. v 40, f 0.08, one speed by D, to the centre.
for D, aux in [(20, 0.7), (50, 0.8), (100, 0.9)]:
    n = speed(40, D, CA6140)
    row("车", 20, [D], [
        cut(1, D / 2 + 2, n, 0.08, "切入至中心"),
        ("对刀（量长度）、开停车、接料、退刀", aux)], M)


# ---------------------------------------------------------------- 钳 bench work, Z3040
def zspeed(v, d):
    return speed(v, d, Z3040)


# 1 钻通孔: d, L. v 20, f 0.02 + 0.008 d to the lower step; no marking, no clamping.
for d, L, aux, retracts in [(3, 5, 0.8, 0), (10, 20, 0.9, 0), (30, 60, 1.1, 1), (40, 80, 1.4, 2)]:
    n = zspeed(20, d)
    f = lower(ZFEED, 0.02 + 0.008 * d)
    steps = [cut(1, L + 0.3 * d + 2 + (1 if d < 10 else 3), n, f, "钻削（含钻尖、引入、钻透）"),
             ("装钻头、摇臂主轴箱移位对准样冲眼、开停车、检查", aux)]
    if retracts:
        steps.append((f"退屑 {retracts} 次", retracts * 0.25))
    row("钳", 1, [d, "", L], steps, BENCH)

# 2 钻盲孔: d, L. Same cutting, no break-through; depth stop; depth measured.
for d, L, aux, retracts in [(10, 20, 1.4, 0), (30, 60, 1.6, 1), (40, 80, 1.8, 2)]:
    n = zspeed(20, d)
    f = lower(ZFEED, 0.02 + 0.008 * d)
    steps = [cut(1, L + 0.3 * d + 2, n, f, "钻削（含钻尖、引入）"),
             ("装钻头、对准、调深度挡块、开停车、测孔深", aux)]
    if retracts:
        steps.append((f"退屑 {retracts} 次", retracts * 0.25))
    row("钳", 2, [d, "", L], steps, BENCH)

# 3 扩孔: D, L. v 18, f 0.1 + 0.01 D (lower step).
for D, L, aux in [(20, 30, 1.0), (50, 80, 1.2)]:
    n = zspeed(18, D)
    f = lower(ZFEED, 0.1 + 0.01 * D)
    row("钳", 3, [D, "", L], [
        cut(1, L + 3 + 0.1 * D, n, f, "扩孔（含切入、超出）"),
        ("装扩孔钻、对准预钻孔、开停车、检查", aux)], BENCH)

# 4 铰孔: D, L. v 6, f 0.2 + 0.01 D (lower step).
for D, L, aux in [(10, 20, 1.4), (40, 80, 1.9)]:
    n = zspeed(6, D)
    f = lower(ZFEED, 0.2 + 0.01 * D)
    row("钳", 4, [D, "", L], [
        cut(1, L + 3 + (5 if D < 20 else 10), n, f, "铰削（含导锥）"),
        ("装铰刀（浮动夹头）、对准、加切削液、开停车、正转退出、塞规检查", aux)], BENCH)

# 5 锪孔: D, depth. v 12, f 0.08.
for D, t, aux in [(20, 2, 1.2), (18, 11, 1.3), (40, 25, 1.5)]:
    n = zspeed(12, D)
    row("钳", 5, [D, "", t], [
        cut(1, t + 1, n, 0.08, "锪削"),
        ("装锪钻、导柱对准、调深度、开停车、测深度", aux)], BENCH)

# 6 孔口倒角去毛刺: D. Chamfer 1 + 0.05 D with a 90° countersink on the drill, deburr the far side.
for D, n, aux in [(10, 250, 0.55), (20, 125, 0.75), (50, 63, 1.1)]:
    c = 1 + 0.05 * D
    row("钳", 6, [D], [
        cut(1, c + 0.5, n, 0.08, f"倒角 {g(c)} mm"),
        ("装锪钻、对准、开停车", 0.4 if D < 30 else 0.6),
        ("另一端刮刀去毛刺", aux - (0.4 if D < 30 else 0.6))], BENCH)


# 7 锉平面: width B, length L. 0.3 mm in three layers: rough 0.15 at 0.3 cm³/min, medium 0.1 at
# 0.12 cm³/min, fine 0.05 at 0.04 cm³/min (large surfaces 1.2 times faster); knife-edge checks.
def filing(B, L, checks, check_each, clamp):
    A = B * L / 100.0  # cm²
    k = 1.2 if A >= 100 else 1.0
    row("钳", 7, [B, "", L], [
        (f"粗锉 {A:g} cm²×0.015 cm／{0.3 * k:g} cm³/min", A * 0.015 / (0.3 * k)),
        (f"细锉 ×0.01 cm／{0.12 * k:g}", A * 0.01 / (0.12 * k)),
        (f"精锉 ×0.005 cm／{0.04 * k:g}", A * 0.005 / (0.04 * k)),
        (f"刀口尺透光检查 {checks} 次", checks * check_each),
        ("台虎钳装夹（垫软钳口）与卸下", clamp)], BENCH)


filing(10, 20, 4, 0.2, 0.4)
filing(20, 50, 6, 0.25, 0.6)
filing(100, 200, 15, 0.4, 1.0)


# 8 刮削平面: B, L. Spotting cycles 0.8 + 0.004 A each; rough 3 passes at 60 cm²/min, fine 4 at
# 30, precision 4 at 20 (to about 12 to 16 spots per 25×25).
def scraping(B, L):
    A = B * L / 100.0
    cycles = 11
    row("钳", 8, [B, "", L], [
        (f"显点 {cycles} 次×(0.8 + 0.004×{A:g} cm²)", cycles * (0.8 + 0.004 * A)),
        (f"粗刮 3 遍×{A:g}／60 cm²/min", 3 * A / 60),
        (f"细刮 4 遍×{A:g}／30", 4 * A / 30),
        (f"精刮 4 遍×{A:g}／20", 4 * A / 20),
        ("数点检查", 1.0 if A < 300 else 3.0)], BENCH)


scraping(50, 100)
scraping(100, 200)
scraping(200, 400)

# 9 划线: B, L. Clean, blue, height gauge settings, outline and centre lines, punch marks.
for B, L, clean, blue, place, settings, setting, lines, line, turn, marks, check in [
        (30, 50, 0.3, 0.3, 0.2, 6, 0.4, 6, 0.1, 0.2, 10, 0.3),
        (100, 200, 0.8, 0.6, 0.5, 6, 0.5, 6, 0.2, 0.3, 32, 0.5),
        (300, 400, 1.5, 1.2, 5.0, 6, 0.6, 6, 0.4, 3.0, 72, 1.0)]:
    row("钳", 9, [B, "", L], [
        ("清理", clean), ("涂色", blue),
        ("放上平板靠角铁" + ("（约 30 kg，行车与千斤顶找平）" if B * L > 50000 else ""), place),
        (f"调高度尺 {settings} 次", settings * setting),
        (f"划轮廓与中心线 {lines} 条", lines * line),
        ("翻转 90°", turn),
        (f"打样冲眼 {marks} 个", marks * 0.05),
        ("检查", check)], BENCH)

# 10 压装销钉: d. Clean, oil, align, arbor press (fit 2d), check.
for d, vals in [(6, (0.2, 0.1, 0.4, 0.2, 0.2)), (16, (0.3, 0.1, 0.6, 0.4, 0.3)), (30, (0.4, 0.15, 1.0, 0.8, 0.4))]:
    row("钳", 10, [d], [
        ("清洗", vals[0]), ("涂油", vals[1]), ("放上手动压力机对正", vals[2]),
        (f"压入 {2 * d} mm", vals[3]), ("检查", vals[4])], BENCH)

# 11 锯削: cut length L, plate 10 mm: hand hacksaw 160 mm²/min on 45 steel.
for L, mark, clamp, deburr, extra in [(15, 0.3, 0.3, 0.3, 0.2), (100, 0.4, 0.4, 0.5, 0.2),
                                      (300, 0.6, 0.8, 1.0, 0.7)]:
    row("钳", 11, [L], [
        (f"锯削 {L}×10 mm²／160 mm²/min", L * 10 / 160.0),
        ("划线", mark), ("装夹" + ("（中途换夹一次）" if L > 150 else ""), clamp),
        ("起锯" + ("、锯条转 90° 装" if L > 150 else ""), extra), ("去毛刺", deburr)], BENCH)

# 12 铰锥孔: d, L. Taper reamer 1:50 on the drill at about v 4, f 0.1 to 0.2; pin checks.
for d, L, f, checks, check_each, aux in [(6, 25, 0.1, 2, 0.5, 0.8), (10, 40, 0.15, 3, 0.6, 0.9),
                                          (20, 80, 0.2, 3, 0.8, 1.1)]:
    n = zspeed(4, d)
    row("钳", 12, [d, "", L], [
        cut(1, L + 5, n, f, "锥铰"),
        (f"锥销涂色试配 {checks} 次（停车、退出、清屑）", checks * check_each),
        ("装铰刀、对准、开停车、加油", aux)], BENCH)


# 13 攻螺纹: M, L. Hand tapping about 16 mm/min with the first tap, the next tap faster;
# backing out at about twice the speed; tap change.
def tapping(Mx, P, L, taps, aux_list):
    steps = []
    lead = 3 * P
    steps.append((f"头锥攻入 {g(L + lead)} mm／{16 if Mx >= 6 else 12} mm/min", (L + lead) / (16 if Mx >= 6 else 12)))
    if taps >= 2:
        steps.append((f"二锥 {L} mm／{20 if taps == 3 else 24} mm/min", L / (20 if taps == 3 else 24)))
    if taps >= 3:
        steps.append((f"三锥 {L} mm／24 mm/min", L / 24))
    steps.append((f"退出 {taps} 次", taps * (L / P) / (40 if Mx < 30 else 10) + taps * 0.1))
    steps += aux_list
    row("钳", 13, [Mx, "", L], steps, BENCH)


tapping(3, 0.5, 6, 1, [("对正（角尺）", 0.3), ("加油与清屑", 0.2), ("塞规检查", 0.3)])
tapping(10, 1.5, 20, 2, [("对正（角尺）", 0.4), ("换锥", 0.3), ("加油与清屑", 0.3), ("塞规检查", 0.4)])
tapping(20, 2.5, 40, 2, [("对正（角尺）", 0.5), ("换锥", 0.3), ("加油与清屑", 0.3), ("塞规检查", 0.5)])
tapping(48, 5, 60, 3, [("对正（角尺）", 0.8), ("换锥 2 次", 1.0), ("加油与清屑", 0.5), ("塞规检查", 0.6)])


# 14 套螺纹: M, L. Hand die about 14 mm/min; M24 and up in two passes (the second faster);
# backing out at 60 r/min below M10, 30 r/min from M10.
def die(Mx, P, L, passes, aux_list):
    steps = [(f"套入 {L} mm／14 mm/min", L / 14.0)]
    if passes == 2:
        steps.append((f"二次套 {L} mm／20 mm/min", L / 20.0))
    steps.append((f"退出 {passes} 次", passes * ((L / P) / (60.0 if Mx < 10 else 30.0) + 0.1)))
    steps += aux_list
    row("钳", 14, [Mx, "", L], steps, BENCH)


die(3, 0.5, 8, 1, [("台虎钳夹持与卸下", 0.3), ("倒角检查与对正", 0.3), ("加油清屑", 0.15), ("环规检查", 0.3)])
die(20, 2.5, 40, 1, [("台虎钳夹持与卸下", 0.4), ("倒角检查与对正", 0.5), ("加油清屑", 0.2), ("环规检查", 0.4)])
die(30, 3.5, 60, 2, [("台虎钳夹持与卸下", 0.5), ("倒角检查与对正", 0.6), ("调板牙", 0.4), ("加油清屑", 0.3),
                     ("环规检查", 0.5)])


# 15 研磨平面: B, L. Rough and fine lapping 2 + 0.15 A each (A in cm²), three flatness checks,
# four cleanings and compound applications.
def lapping(B, L):
    A = B * L / 100.0
    row("钳", 15, [B, "", L], [
        (f"粗研 2 + 0.15×{A:g} cm²", 2 + 0.15 * A),
        ("精研 同上", 2 + 0.15 * A),
        ("平面度检查 3 次×(0.3 + 0.01 A)", 3 * (0.3 + 0.01 * A)),
        ("清洗与上研磨剂 4 次×(0.2 + 0.005 A)", 4 * (0.2 + 0.005 * A))], BENCH)


lapping(10, 20)
lapping(20, 50)
lapping(100, 200)

# ---------------------------------------------------------------- 铣 milling X5032 / X6132
# 1 铣平面: L, B. Ø100 carbide face mill 6 teeth, v 120, fz 0.12, n 375, vf 270 -> 235;
# strips of 75 mm; travel L + D/2 + entry + 5.
for L, B, kg, load, tset, meas in [(50, 30, 0.5, 0.8, 0.5, 0.3), (100, 50, 2, 1.0, 0.6, 0.4),
                                   (400, 300, 56, 8.0, 0.6, 0.8)]:
    n = speed(120, 100, X5032)
    vf = lower(XFEED, n * 6 * 0.12)
    strips = math.ceil(B / 75.0 - 1e-9)
    w = B / strips
    travel = L + 50 + 0.5 * (100 - math.sqrt(100 ** 2 - w ** 2)) + 5
    steps = [feedcut(strips, round(travel, 1), vf),
             (f"装夹与卸下（约 {g(kg)} kg{'，行车，压板' if kg > 25 else '，台虎钳'}）", load),
             ("对刀", tset), ("开停车", 0.2 if kg < 25 else 0.3),
             (f"回程{'与横移' if strips > 1 else ''}", strips * (0.2 if L < 200 else 0.5)),
             ("测量", meas)]
    row("铣", 1, [L, "", B], steps, M)


# 2 铣台阶: L, b, t. HSS end mill 4 teeth, dc = max(20, 4/3 b), v 30, fz 0.035 + 0.00125 dc,
# layers of 8 mm, travel L + dc + 5; no clamping.
def step_mill(L, b, t):
    dc = max(20, math.ceil(4.0 / 3.0 * b / 2) * 2)
    n = speed(30, dc, X5032)
    fz = 0.035 + 0.00125 * dc
    vf = lower(XFEED, n * 4 * fz)
    layers = math.ceil(t / 8.0 - 1e-9)
    row("铣", 2, [L, b, t], [
        feedcut(layers, L + dc + 5, vf, f"铣削（Ø{dc}，n {g(n)}）"),
        (f"对刀（侧面与顶面）", 0.8),
        (f"{layers} 层回程与调深", layers * (0.2 if L < 200 else 0.3)),
        ("开停车", 0.2 if L < 200 else 0.3),
        ("测量宽度与深度", 0.5 if L < 200 else 0.6)], M)


step_mill(50, 4, 4)
step_mill(100, 10, 8)
step_mill(400, 30, 24)


# 3 铣直角沟槽: L, b, t. End mill dc = b, v 25, fz 0.025 + 0.002 b, 4 teeth, layers of 5 mm.
def slot_mill(L, b, t):
    n = speed(25, b, X5032)
    fz = 0.025 + 0.002 * b
    vf = lower(XFEED, n * 4 * fz)
    layers = math.ceil(t / 5.0 - 1e-9)
    row("铣", 3, [L, b, t], [
        feedcut(layers, L + b + 5, vf, f"铣削（n {g(n)}）"),
        ("对刀（定槽位与深度）", 0.8),
        (f"{layers} 层回程与调深", layers * (0.2 if L < 200 else 0.3)),
        ("开停车", 0.2 if L < 200 else 0.3),
        ("测量槽宽槽深", 0.5 if L < 200 else 0.6)], M)


slot_mill(50, 6, 3)
slot_mill(100, 10, 5)
slot_mill(400, 32, 20)


# 4 铣键槽: L, b, t. Keyway mill 2 teeth, v 20, fz 0.03, pendulum feed 1 mm a layer over L - b.
def keyway_mill(L, b, t, centring):
    n = speed(20, b, X5032)
    vf = lower(XFEED, n * 2 * 0.03)
    if vf < 23.5:
        vf = 23.5
    layers = math.ceil(t - 1e-9)
    row("铣", 4, [L, b, t], [
        feedcut(layers, L - b, vf, f"摆动铣削（n {g(n)}）"),
        (f"{layers} 次下刀与换向", layers * 0.1),
        ("对中心", centring),
        ("定深度", 0.3),
        ("开停车", 0.2),
        ("测量", 0.6)], M)


keyway_mill(30, 6, 3.5, 1.5)
keyway_mill(50, 10, 5, 1.5)
keyway_mill(150, 20, 7.5, 2.0)


# 5 锯片铣刀切槽: L, cut width w, depth t. Ø100 saw 40 teeth, v 30, fz 0.02 -> n 95, vf 75,
# metal removal at most 6 cm³/min; travel L + sqrt(t(100 - t)) + 5; the saw is mounted.
def saw_mill(L, w, t):
    n = speed(30, 100, X5032)
    vf = lower(XFEED, min(n * 40 * 0.02, 6000.0 / (w * t)))
    travel = L + math.sqrt(t * (100 - t)) + 5
    row("铣", 5, [L, w, t], [
        feedcut(1, round(travel, 1), vf),
        ("装锯片铣刀（刀杆、垫圈、螺母）", 2.5),
        ("对刀（位置与深度）", 0.8),
        ("开停车", 0.2),
        ("回程", 0.2 if L < 200 else 0.4),
        ("测量", 0.3)], M)


saw_mill(50, 3, 5)
saw_mill(100, 3, 10)
saw_mill(300, 5, 30)


# 6 铣侧面: L, face width B. Ø20 HSS 4 teeth, v 30, fz 0.1 (vf 190), 2 mm a side; flute 38 mm.
def side_mill(L, B):
    layers = math.ceil(B / 38.0 - 1e-9)
    row("铣", 6, [L, "", B], [
        feedcut(layers, L + 25, 190),
        ("对刀（碰侧面）", 0.6),
        (f"回程{'与换层' if layers > 1 else ''}", layers * (0.2 if L < 200 else 0.4)),
        ("开停车", 0.2),
        ("测量", 0.4 if L < 200 else 0.5)], M)


side_mill(50, 10)
side_mill(100, 20)
side_mill(400, 60)


# 7 铣斜面: L, slope width B. Head swivelled, Ø20 end mill v 40 (n 600), fz 0.08 -> vf 190;
# 3 mm allowance in two passes, axial layers of 38 mm.
def bevel_mill(L, B):
    layers = math.ceil(B / 38.0 - 1e-9)
    passes = 2 * layers
    row("铣", 7, [L, "", B], [
        feedcut(passes, L + 25, 190),
        ("扳转铣头角度并紧固", 2.0),
        ("角度尺检查与修正", 1.0),
        ("对刀", 0.6),
        (f"{passes} 刀回程调刀", passes * (0.25 if L < 200 else 0.3)),
        ("开停车", 0.2 if L < 200 else 0.3),
        ("最终角度与尺寸检查", 0.5 if L < 200 else 0.6)], M)


bevel_mill(50, 10)
bevel_mill(100, 20)
bevel_mill(300, 60)

# 8 铣床钻孔: d, L. Positioning by the dials, v 20, f 0.04 + 0.006 d by the quill.
for d, L, mount, retract in [(10, 20, 0.3, 0.1), (30, 60, 0.5, 0.3)]:
    n = speed(20, d, X5032)
    f = round(0.04 + 0.006 * d, 3)
    row("铣", 8, [d, "", L], [
        cut(1, L + 0.3 * d + 2 + 3, n, f, "钻削"),
        ("按刻度盘定位（两坐标消隙）", 0.6),
        ("装钻头", mount), ("开停车", 0.1), ("退屑与退出", retract), ("检查", 0.2)], M)

# 9 铣床镗孔: d, L. Boring head, v 60, f 0.1, 2 mm a side in two passes.
for d, L, aux in [(40, 30, 3.4), (100, 60, 3.9)]:
    n = speed(60, d, X5032)
    row("铣", 9, [d, "", L], [
        cut(2, L + 5, n, 0.1, "镗削"),
        ("主轴对孔中心、调镗头、首刀后测量再调、内径测量、开停车、退刀", aux)], M)

# 10 铣床铰孔: d, L. v 6, f 0.2 + 0.01 d by the quill.
for d, L, aux in [(10, 20, 1.3), (30, 50, 1.5)]:
    n = speed(6, d, X5032)
    f = round(0.2 + 0.01 * d, 2)
    row("铣", 10, [d, "", L], [
        cut(1, L + 3 + 5, n, f, "铰削"),
        ("装铰刀、对准、加油、开停车、退出、塞规检查", aux)], M)


# 11 铣圆弧面: R, thickness H, central angle. Rotary table centred to the spindle and the part
# centred on the table; Ø20 end mill at the hand-fed circular feed of about 120 mm/min;
# 3 mm allowance in two passes, axial layers of 38 mm.
def arc_mill(R, H, ang, centring, returns_each, check):
    layers = math.ceil(H / 38.0 - 1e-9)
    passes = 2 * layers
    length = 2 * pi * R * ang / 360.0 + 10
    row("铣", 11, [R, "", H, ang], [
        feedcut(passes, round(length, 1), 120, "手摇回转台铣削"),
        ("回转工作台找正与工件定心装夹", centring),
        ("对刀（半径定位）", 1.0),
        ("开停车", 0.2 if R < 100 else 0.3),
        ("回转复位", passes * returns_each),
        ("样板检查", check)], M)


arc_mill(20, 10, 60, 7.0, 0.2, 0.5)
arc_mill(50, 20, 90, 8.0, 0.3, 0.6)
arc_mill(200, 50, 180, 12.0, 0.6, 1.0)


# 12 铣外形轮廓: perimeter L, thickness H. Ø16 end mill v 35 (n 600) following the scribed line by
# two hand wheels: a rough pass at about 80 mm/min and a pass to the line at about 100 mm/min a
# layer of 20 mm.
def contour_mill(L, H, checks):
    layers = math.ceil(H / 20.0 - 1e-9)
    row("铣", 12, [L, "", H], [
        feedcut(layers, L + 20, 80, "双手轮沿线粗铣"),
        feedcut(layers, L, 100, "沿线精铣"),
        ("对刀", 0.8),
        ("开停车", 0.2 * layers),
        ("换层", 0.5 * (layers - 1)),
        ("沿轮廓检查", checks)], M)


contour_mill(100, 10, 0.8)
contour_mill(300, 20, 1.5)
contour_mill(1200, 40, 4.0)


# 13 卧铣四方、六方: L, across-flats S; X6132, HSS slab cutter Ø80 8 teeth (width 80), n 95,
# vf 95 for cuts over 3 mm, else 75; bar Ø = 1.414 S (square) or 1.155 S (hexagon); a flat
# deeper than 8 mm in two passes; one extra trial and finishing pass on the first pair;
# the next pairs at the same table height; indexing by the crank.
def flats_mill(L, S, kind):
    k = 4 if kind == "四方" else 6
    D = math.ceil(S * (1.414 if k == 4 else 1.155))
    depth = (D - S) / 2.0
    per_flat = 2 if depth > 8 else 1
    ap = depth / per_flat
    passes = k * per_flat + 1
    vf = 95 if ap > 3 else 75
    approach = math.sqrt(ap * (80 - ap))
    travel = L + approach + 5
    kg = 7.85 * pi / 4 * (D / 100.0) ** 2 * (L + 100) / 100.0
    heavy = kg > 10
    row("铣", 13, [L, "", S], [
        feedcut(passes, round(travel, 1), vf, f"铣削（棒料 Ø{D}，每面深 {g(round(depth, 2))}，{k} 面）"),
        (f"分度头与尾座顶尖装夹及卸下（约 {kg:.0f} kg）", 4.0 if heavy else 2.5),
        (f"分度 {k} 次", k * (0.6 if heavy else 0.5)),
        ("对刀", 0.8),
        (f"对边测量 {k // 2} 次", (k // 2) * (0.7 if heavy else 0.5)),
        (f"{passes} 刀回程（降台）", passes * (0.4 if L > 200 else 0.3)),
        ("开停车", 0.4 if heavy else 0.3)], M, flats=kind)


for L, S in [(100, 30), (300, 60)]:
    for kind in ["四方", "六方"]:
        flats_mill(L, S, kind)


# ---------------------------------------------------------------- 刨 planing B6065
def stroke_of(L):
    return L + 30 if L <= 300 else L + 40


# 1 刨平面: L, B. Two passes, f 0.4 a double stroke; clamping.
for L, B, kg, clamp, meas, between in [(100, 50, 1.5, 1.0, 0.5, 0.4), (200, 100, 6.3, 1.5, 0.6, 0.5),
                                       (400, 300, 56, 10.0, 1.0, 0.8)]:
    N, _ = shaper_n(stroke_of(L))
    row("刨", 1, [L, "", B], [
        (f"刨削 2 刀×({B}+4)／({g(N)} 双行程/min×0.4)（行程 {stroke_of(L)}）", 2 * (B + 4) / (N * 0.4)),
        (f"装夹与卸下（约 {g(kg)} kg{'，行车，压板' if kg > 25 else '，平口钳'}）", clamp),
        ("对刀", 0.6), ("开停车", 0.2 if kg < 25 else 0.3), ("两刀间调刀与横向复位", between),
        ("测量", meas)], M)

# 2 刨垂直面: L, height H. Hand vertical feed 0.2, two passes, 3 mm.
for L, H, sq in [(100, 20, 0.6), (200, 50, 0.8), (400, 100, 1.0)]:
    N, _ = shaper_n(stroke_of(L))
    row("刨", 2, [L, "", H], [
        (f"刨削 2 刀×({H}+2)／({g(N)}×0.2)", 2 * (H + 2) / (N * 0.2)),
        ("偏转刀座", 0.8), ("对刀", 0.5), ("开停车", 0.2), ("两刀间调刀", 0.4), ("角尺检查", sq)], M)

# 3 刨斜面: L, slope width B. Head swivelled, f 0.2 along the slope × 1.15, two passes.
for L, B, chk in [(100, 20, 1.0), (200, 40, 1.2), (400, 80, 1.5)]:
    N, _ = shaper_n(stroke_of(L))
    row("刨", 3, [L, "", B], [
        (f"刨削 2 刀×1.15×({B}+2)／({g(N)}×0.2)", 2 * 1.15 * (B + 2) / (N * 0.2)),
        ("扳转刀架角度", 1.5), ("对刀", 0.5), ("角度检查 2 次", chk), ("开停车", 0.2),
        ("两刀间调刀", 0.4)], M)


# 4 刨台阶: L, b, h. Layers of 3 mm across b at f 0.3, the wall cleaned by hand down-feed 0.2.
def step_plane(L, b, h):
    N, _ = shaper_n(stroke_of(L))
    layers = math.ceil(h / 3.0 - 1e-9)
    row("刨", 4, [L, b, h], [
        (f"刨削 {layers} 层×({b}+2)／({g(N)}×0.3)", layers * (b + 2) / (N * 0.3)),
        (f"侧壁下刀清角 {h}／({g(N)}×0.2)", h / (N * 0.2)),
        ("对刀", 0.6), (f"{layers} 层调刀", layers * (0.2 if L < 300 else 0.25)),
        ("开停车", 0.2 if L < 300 else 0.3), ("测量", 0.5 if L < 300 else 0.8)], M)


step_plane(100, 10, 4)
step_plane(200, 20, 10)
step_plane(400, 40, 30)


# 5 刨V形槽: L, opening W (90°, depth W/2). Rough layers of 3 mm across the V at 0.4, both sides
# finished along the slope at 0.2 (each 0.707 W).
def vee_plane(L, W):
    N, _ = shaper_n(stroke_of(L))
    depth = W / 2.0
    widths = []
    k = 1
    while True:
        w = W - 2 * min(3 * k, depth)
        if w <= 0:
            break
        widths.append(w)
        k += 1
    s = sum(widths) + 2 * len(widths)
    side = 0.707 * W
    row("刨", 5, [L, "", W], [
        (f"粗刨 {len(widths)} 层 Σ宽 {g(s)}／({g(N)}×0.4)", s / (N * 0.4)),
        (f"两斜面精刨 2×{side:.1f}／({g(N)}×0.2)", 2 * side / (N * 0.2)),
        ("对刀", 0.6), (f"{len(widths)} 层调刀", len(widths) * (0.2 if L < 300 else 0.25)),
        ("扳转刀架两次", 2.0), ("样板检查", 1.0 if W < 60 else 1.2), ("开停车", 0.3)], M)


vee_plane(100, 20)
vee_plane(200, 40)
vee_plane(400, 80)


# 6 刨直槽: L, b, depth t. 10 mm slot tool, plunges by tool width, down feed 0.1.
def slot_plane(L, b, t):
    N, _ = shaper_n(stroke_of(L))
    plunges = math.ceil(b / 10.0 - 1e-9)
    row("刨", 6, [L, b, t], [
        (f"切入 {plunges} 次×({g(t)}+0.5)／({g(N)}×0.1)", plunges * (t + 0.5) / (N * 0.1)),
        ("对刀（按线）", 0.8), ("开停车", 0.2 if L < 300 else 0.3),
        (f"横移 {plunges - 1} 次", 0.3 * (plunges - 1)), ("测量槽宽槽深", 0.6 if L < 300 else 0.8)], M)


slot_plane(100, 10, 2.5)
slot_plane(200, 10, 5)
slot_plane(400, 30, 20)


# 7 刨燕尾槽: L, width W. Middle slot 8 deep in 4 layers across W at 0.2, both 55° sides rough
# and finish along the slope (9.8 mm) at 0.1; rod check.
def dovetail_plane(L, W):
    N, _ = shaper_n(stroke_of(L))
    row("刨", 7, [L, "", W], [
        (f"中间直槽 4 层×({W}+2)／({g(N)}×0.2)", 4 * (W + 2) / (N * 0.2)),
        (f"两斜面粗精 4 刀×9.8／({g(N)}×0.1)", 4 * 9.8 / (N * 0.1)),
        ("扳转刀架与偏转刀座两次", 2.4), ("换左右燕尾刀", 1.0), ("对刀", 0.6), ("4 层调刀", 0.8),
        ("圆棒检查", 1.5), ("开停车", 0.3)], M)


dovetail_plane(100, 30)
dovetail_plane(200, 60)
dovetail_plane(400, 100)


# 8 刨键槽: L, b. Depth t1 by GB/T 1095; down feed 0.08; a 10 mm tool plunges ceil(b/10) times.
def key_plane(L, b, t1):
    N, _ = shaper_n(stroke_of(L))
    plunges = max(1, math.ceil(b / 10.0 - 1e-9))
    row("刨", 8, [L, "", b], [
        (f"切入 {plunges} 次×({g(t1)}+0.5)／({g(N)}×0.08)", plunges * (t1 + 0.5) / (N * 0.08)),
        ("对中心", 1.5), ("开停车", 0.2), (f"横移", 0.3 * (plunges - 1)), ("测量", 0.6 if b < 15 else 0.8)], M)


key_plane(60, 6, 3.5)
key_plane(100, 10, 5)
key_plane(300, 20, 7.5)


# 9 刨T形槽: L, throat b, total depth t. Throat plunges with a 10 mm tool at 0.1, then both
# head recesses sideways at 0.1 with hooked tools (recess about 0.35 b a side).
def tslot_plane(L, b, t, levels):
    N, _ = shaper_n(stroke_of(L))
    plunges = math.ceil(b / 10.0 - 1e-9)
    rec = round(0.35 * b, 1)
    row("刨", 9, [L, b, t], [
        (f"直槽切入 {plunges} 次×({g(t)}+0.5)／({g(N)}×0.1)", plunges * (t + 0.5) / (N * 0.1)),
        (f"两侧凹槽 2×{levels} 层×({g(rec)}+0.5)／({g(N)}×0.1)", 2 * levels * (rec + 0.5) / (N * 0.1)),
        ("对刀", 0.8), ("换左右弯头刀并对刀", 2.4), ("横移与换层", 0.3 * (plunges - 1) + 0.4 * (levels - 1) * 2),
        ("测量", 0.8 if L < 300 else 1.0), ("开停车", 0.3)], M)


tslot_plane(100, 10, 7.5, 1)
tslot_plane(200, 14, 23, 1)
tslot_plane(400, 22, 40, 2)


# ---------------------------------------------------------------- 磨 grinding M7120 / M1432
# Surface grinder: table 15 m/min, stroke L + 40, 0.008 min a reversal; rough 0.25 mm in 13
# layers with cross feed 20 mm a stroke, finish 0.05 mm in 5 layers plus 2 spark-outs with 10 mm.
def sg_stroke(L):
    return (L + 40) / 15000.0 + 0.008


def surface_grind(L, B, kg, load, meas):
    st = sg_stroke(L)
    r = math.ceil((B + 10) / 20.0 - 1e-9) * 13
    f = math.ceil((B + 10) / 10.0 - 1e-9) * 7
    row("磨", 1, [L, "", B], [
        (f"粗磨 {r} 行程×{st:.3f}", r * st),
        (f"精磨与光磨 {f} 行程×{st:.3f}", f * st),
        (f"装卸与吸盘（约 {g(kg)} kg{'，行车' if kg > 20 else ''}）", load),
        ("修整砂轮", 1.5), ("对刀（碰火花）", 0.5), ("中间测量", meas), ("终检", meas), ("开停车", 0.2)], GR)


surface_grind(50, 30, 0.5, 0.7, 0.4)
surface_grind(200, 100, 6, 1.0, 0.55)
surface_grind(500, 200, 31, 3.7, 1.0)
surface_grind(400, 300, 56, 5.0, 1.0)


# 2 磨台阶面: L, b, h. Floor as the plane, the wall by the dressed side 20 strokes a level of 30 mm.
def step_grind(L, b, h, load):
    st = sg_stroke(L)
    r = math.ceil((b + 10) / 20.0 - 1e-9) * 13 + math.ceil((b + 10) / 10.0 - 1e-9) * 7
    w = math.ceil(h / 30.0 - 1e-9) * 20
    row("磨", 2, [L, b, h], [
        (f"磨底面 {r} 行程×{st:.3f}", r * st),
        (f"磨侧面 {w} 行程×{st:.3f}", w * st),
        ("修整砂轮圆周与侧面", 3.0), ("装卸", load), ("对刀（底面与侧面）", 1.0),
        ("测量（中间与终检）", 1.4 if L < 300 else 2.0), ("开停车", 0.2)], GR)


step_grind(100, 10, 5, 0.8)
step_grind(200, 20, 10, 1.0)
step_grind(500, 60, 40, 1.5)


# 3 磨直槽: L, b, h. Wheel dressed to the slot width; 20 layers (0.25 + 0.05 + spark-out), each
# layer bottom and both sides plus one stroke per 10 mm of b + h.
def slot_grind(L, b, h, load):
    st = sg_stroke(L)
    per = 3 + int((b + h) // 10)
    row("磨", 3, [L, b, h], [
        (f"磨削 20 层×{per} 行程×{st:.3f}", 20 * per * st),
        ("修整砂轮至槽宽", 3.5 if b < 20 else 4.5), ("装卸", load), ("对刀（槽中与深度）", 1.0 if b < 20 else 1.2),
        ("测量槽宽（块规）与深度", 1.4 if b < 20 else 2.2), ("开停车", 0.2)], GR)


slot_grind(100, 6, 4, 0.8)
slot_grind(200, 10, 10, 1.0)
slot_grind(500, 30, 20, 2.0)


# 4 磨内孔: d, L. Work 20 m/min, traverse 2 + 0.1 d a revolution, 0.003 mm a stroke, spark-out 6.
def bore_grind(d, L, allowance, aux):
    n = 1000 * 20 / (pi * d)
    vt = n * (2 + 0.1 * d)
    st = L / vt + 0.005
    strokes = math.ceil(allowance / 2 / 0.003 - 1e-9) + 6
    row("磨", 4, [d, "", L], [
        (f"磨削 {strokes} 行程（直径余量 {allowance}）×({L}／{vt:.0f} mm/min + 换向)", strokes * st),
        ("装夹找正、修整砂轮、对刀、中间测量、塞规检查、开停车", aux)], GR)


bore_grind(30, 40, 0.25, 5.9)
bore_grind(100, 150, 0.35, 9.2)


# 5 磨端面: d, D. Face plunge 0.005 mm a revolution on 0.15 mm plus 10 revolutions spark-out;
# work 20 m/min at D; rings over 35 mm wide in two plunges.
def face_grind(d, D, aux):
    n = 1000 * 20 / (pi * D)
    plunges = 1 if (D - d) / 2 <= 35 else 2
    revs = plunges * (0.15 / 0.005 + 10)
    row("磨", 5, [d, "", D], [
        (f"{plunges} 次切入 {revs:.0f} 转／{n:.0f} r/min", revs / n),
        ("装夹找正、修整砂轮端面、对刀、测量、开停车", aux)], GR)


face_grind(30, 60, 5.1)
face_grind(100, 200, 7.1)


# 6 磨外圆: D, L. Between centres, work 20 m/min, traverse 16 mm a revolution, 0.01 mm a stroke
# (radius) plus 4 finishing and spark-out strokes.
def od_grind(D, L, allowance, aux, kg):
    n = 1000 * 20 / (pi * D)
    vt = n * 16
    st = L / vt + 0.01
    strokes = math.ceil(allowance / 2 / 0.01 - 1e-9) + 4
    row("磨", 6, [D, "", L], [
        (f"磨削 {strokes} 行程（直径余量 {allowance}）×({L}／{vt:.0f} mm/min + 换向)", strokes * st),
        (f"顶尖装卸（约 {g(kg)} kg{'，行车' if kg > 20 else ''}）、修整砂轮、对刀、千分尺测量、开停车", aux)], GR)


od_grind(20, 50, 0.3, 3.7, 0.15)
od_grind(50, 200, 0.4, 4.5, 3.1)
od_grind(150, 1000, 0.5, 17.5, 139)


# ---------------------------------------------------------------- 镗 boring T68
# 1 粗镗孔: D, L. Two passes of 5 mm a side (the first on D - 5), v 60, f 0.3; the part
# clamped and aligned (a box by the crane).
for D, L, kg, load, unload, pos, tset, adj, meas, start, ret in [
        (50, 40, 20, 8.0, 2.0, 1.5, 1.2, 0.6, 0.6, 0.3, 0.4),
        (100, 80, 50, 15.0, 4.0, 2.0, 1.5, 0.8, 0.8, 0.3, 0.6),
        (200, 150, 300, 30.0, 6.0, 2.5, 2.0, 1.0, 1.5, 0.4, 1.0)]:
    n = speed(60, D - 5, T68)
    row("镗", 1, [D, "", L], [
        cut(2, L + 5, n, 0.3),
        (f"工件吊装压紧找正（约 {g(kg)} kg）", load), ("卸下", unload), ("主轴对孔位", pos),
        ("装镗杆对刀", tset), ("第二刀调刀", adj), ("测量", meas), ("开停车", start), ("回程", ret)], M)

# 2 半精镗孔: D, L. One pass v 80, f 0.2.
for D, L, aux in [(50, 40, 2.2), (100, 80, 2.6), (200, 150, 3.5)]:
    n = speed(80, D, T68)
    row("镗", 2, [D, "", L], [
        cut(1, L + 5, n, 0.2),
        ("换刀对刀（试切调尺寸）、开停车、测量、回程", aux)], M)

# 3 精镗孔: D, L. One pass v 100, f 0.1.
for D, L, aux in [(50, 40, 3.2), (100, 80, 3.8), (200, 150, 4.9)]:
    n = speed(100, D, T68)
    row("镗", 3, [D, "", L], [
        cut(1, L + 5, n, 0.1),
        ("微调镗刀（试镗 5 mm、测量、调整）、开停车、内径量表检查、回程", aux)], M)

# 4 镗台阶孔: D, L. Enlarge 3 mm a side in two passes, face the step 5 mm at f 0.1; v 70, f 0.2.
for D, L, aux in [(100, 50, 3.9), (200, 100, 5.0)]:
    n = speed(70, D, T68)
    row("镗", 4, [D, "", L], [
        cut(2, L + 2, n, 0.2, "镗孔"),
        cut(1, 5, n, 0.1, "车台阶面"),
        ("调定深度、对刀、试切测量孔径与深度、开停车、回程", aux)], M)

# 5 镗同轴孔系: D, total hole length L (two walls). Long bar in the outboard support, two passes
# over the total length, the gaps at a fast feed; coaxiality check.
for D, L, align, tsets, coax, meas, gaps, ret in [(80, 120, 15.0, 4.0, 3.0, 1.6, 0.4, 1.0),
                                                  (200, 300, 20.0, 6.0, 4.0, 2.4, 0.6, 1.6)]:
    n = speed(70, D, T68)
    row("镗", 5, [D, "", L], [
        cut(2, L + 10, n, 0.2, "镗削（两孔各 5 mm 切入超出）"),
        ("孔间空行程", gaps),
        ("装长镗杆并找正后立柱支承", align), ("两刀各孔对刀", tsets), ("测量同轴度", coax),
        ("测量孔径", meas), ("开停车", 0.3), ("回程", ret)], M)

out = sys.stdout
out.write("process,item,in1,in2,in3,in4,flats,estimate,work\n")
for r in rows:
    out.write(",".join(r) + "\n")
