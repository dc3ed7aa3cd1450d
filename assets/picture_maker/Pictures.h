#pragma once

// Every picture of the program, drawn from scratch. Each producer returns its pictures with the names (paths
// relative to the producer's folder) under which the windows, the program and the icon theme expect them.

#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

struct Picture {
    QString name;
    QImage image;
};

std::vector<Picture> contestScreenPictures();
std::vector<Picture> scoreboardPictures();
// The title banner and the cover picture that ship as replaceable defaults beside the program.
std::vector<Picture> coverPictures();
// The program icon in every size, as the program loads it ("contest-draw-<size>.png").
std::vector<Picture> iconPictures();
// The same icon laid out as an icon theme ("hicolor/<size>x<size>/apps/contest-draw.png").
std::vector<Picture> iconThemePictures();

// The green title band across the top of the contest screen, rows 0 to 124, over the given width.
void paintTitleBand(QPainter& painter, int width);

// The edge lengths of the program icon.
const std::vector<int>& iconSizes();
