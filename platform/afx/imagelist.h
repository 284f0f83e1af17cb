// Image lists (row icons of list controls) and the program's bitmaps by
// resource number.
#pragma once

#include "platform/afx/afxtypes.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <vector>

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

namespace afx {
void RegisterBitmap(UINT nID, QPixmap bitmap);
// A null pixmap for an unknown number.
QPixmap FindBitmap(UINT nID);
}  // namespace afx

class CImageList {
public:
    // Empty, for images of cx by cy pixels.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // The images of a bitmap strip, each cx pixels wide; crMask marks the
    // transparent pixels. FALSE for an unknown bitmap.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);

    // Appends the images of a strip (cut at the list's width); answers the
    // index of the first, or -1.
    int Add(const QPixmap& bitmap, COLORREF crMask);
    int Add(UINT nBitmapID, COLORREF crMask);
    // Appends an icon scaled to the list's size; answers its index or -1.
    int Add(const QIcon& icon);

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    // A null icon for an index outside the list.
    QIcon GetIcon(int nImage) const;

private:
    QSize m_size;
    std::vector<QIcon> m_images;
};
