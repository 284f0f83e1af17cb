/*
 * Keeps the program's bitmaps in one map by number and cuts them into the icons of an image list.
 * RegisterBitmap has to run before a list is created from that number. Both Create forms fix the
 * image size and empty the list; the Add forms then append to it and fail while no size is set.
 */
#include "platform/afx/imagelist.h"

#include <QBitmap>
#include <QColor>

#include <algorithm>
#include <map>

namespace afx {

namespace {
std::map<UINT, QPixmap>& Bitmaps()
{
    // Built on first use, so a bitmap can be registered even during static initialisation.
    static std::map<UINT, QPixmap> map;
    return map;
}
}  // namespace

void RegisterBitmap(UINT nID, QPixmap bitmap)
{
    Bitmaps()[nID] = std::move(bitmap);
}

QPixmap FindBitmap(UINT nID)
{
    auto it = Bitmaps().find(nID);
    return it == Bitmaps().end() ? QPixmap() : it->second;
}

}  // namespace afx

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0) {
        return FALSE;
    }
    m_size = QSize(cx, cy);
    m_images.clear();
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int, COLORREF crMask)
{
    const QPixmap strip = afx::FindBitmap(nBitmapID);
    // Checked before anything changes, so a failed call keeps the old size and images.
    if (strip.isNull() || cx <= 0) {
        return FALSE;
    }
    m_size = QSize(cx, strip.height());
    m_images.clear();
    return Add(strip, crMask) >= 0;
}

int CImageList::Add(const QPixmap& bitmap, COLORREF crMask)
{
    if (bitmap.isNull() || m_size.isEmpty()) {
        return -1;
    }
    QPixmap masked = bitmap;
    const QColor mask(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    masked.setMask(bitmap.createMaskFromColor(mask, Qt::MaskInColor));
    const int first = GetImageCount();
    // A strip narrower than one image still gives one image.
    const int count = std::max(1, masked.width() / m_size.width());
    for (int i = 0; i < count; ++i) {
        m_images.emplace_back(masked.copy(i * m_size.width(), 0, m_size.width(), m_size.height()));
    }
    return first;
}

int CImageList::Add(UINT nBitmapID, COLORREF crMask)
{
    return Add(afx::FindBitmap(nBitmapID), crMask);
}

int CImageList::Add(const QIcon& icon)
{
    if (icon.isNull() || m_size.isEmpty()) {
        return -1;
    }
    m_images.emplace_back(icon.pixmap(m_size));
    return GetImageCount() - 1;
}

QIcon CImageList::GetIcon(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount()) {
        return {};
    }
    return m_images[static_cast<std::size_t>(nImage)];
}
