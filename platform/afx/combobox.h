// A combo-box wrapper with the classic list semantics over a QComboBox that
// it does not own: dialogs find their control by id and attach a wrapper to
// it. Indices count from 0; failures answer CB_ERR. Texts in and out are
// UTF-8.
#pragma once

#include <cstdint>
#include <string>

class QComboBox;

inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

class CComboBox {
public:
    // Name of the boolean dynamic property that makes a box sort its items
    // (set it in the dialog template or with SetSorted).
    static constexpr const char* kSortedProperty = "sorted";

    CComboBox() = default;
    explicit CComboBox(QComboBox* box);
    CComboBox(const CComboBox&) = delete;
    CComboBox& operator=(const CComboBox&) = delete;
    virtual ~CComboBox() = default;

    // Attaching an editable box also makes typing clear the selection and
    // keeps Enter from adding the typed text as a new item.
    void Attach(QComboBox* box);
    QComboBox* Detach();
    QComboBox* GetControl() const { return m_box; }
    bool IsAttached() const { return m_box != nullptr; }

    bool IsSorted() const;
    void SetSorted(bool sorted);

    // Reserves room for `items` more items; answers the total room reserved,
    // or CB_ERRSPACE when the box cannot hold that many.
    int InitStorage(int items, int bytesPerItem);
    void ResetContent();
    // Appends, or in a sorted box inserts before the first item that is
    // greater case-insensitively. Answers the new index, CB_ERRSPACE when the
    // box is full, CB_ERR when unattached.
    int AddString(const std::string& text);
    // index -1 appends. Answers the new index or an error.
    int InsertString(int index, const std::string& text);
    // Answers the count left, or CB_ERR for a bad index.
    int DeleteString(int index);
    int GetCount() const;

    // CB_ERR when nothing is selected.
    int GetCurSel() const;
    // index -1 or out of range clears the selection and answers CB_ERR.
    int SetCurSel(int index);

    // Case-insensitive prefix search after `startAfter`, wrapping round to
    // the top; -1 searches the whole list from the top.
    int FindString(int startAfter, const std::string& prefix) const;
    // The same with the whole text (case-insensitive).
    int FindStringExact(int startAfter, const std::string& text) const;
    // FindString, then selects the hit; on no hit the selection stays.
    int SelectString(int startAfter, const std::string& prefix);

    // Answers the text's length in bytes, or CB_ERR (out untouched).
    int GetLBText(int index, std::string& out) const;
    int GetLBTextLen(int index) const;

    // Answers CB_ERR for a bad index.
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;

    // The edit text of an editable box; the selected item's text otherwise.
    void GetWindowText(std::string& out) const;
    int GetWindowTextLength() const;
    // Sets the edit text of an editable box; ignored otherwise.
    void SetWindowText(const std::string& text);

private:
    int Find(int startAfter, const std::string& text, bool wholeText) const;

    QComboBox* m_box = nullptr;
};
