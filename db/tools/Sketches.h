#pragma once

#include <QImage>
#include <QStringList>

// The picture of a work item: the workpiece outline, the machined surface
// in red and each visible input's dimension marked with its window label.
// process and position (from 1) pick the drawing; labels are the four
// window labels (empty for a hidden input).
constexpr int kSketchWidth = 150;
constexpr int kSketchHeight = 125;

QImage DrawSketch(const QString &process, int position, const QStringList &labels);
