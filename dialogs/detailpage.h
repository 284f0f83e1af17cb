// The read-only pages of the detail sheets (order, activity, planned
// activity, configuration, engineer). A page shows fields of one record in
// the boxes of its template; which field goes into which box, and how it is
// shown, is the page's table of boxes (dialogs/pagetables.cpp), so every
// page is filled by the same code. A page fills its members from its own
// copy of the record the first time it is shown and never writes anything
// back.
#pragma once

#include "platform/afx/propsheet.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dorvane {

// How a box shows its field (always the field's text as the record holds
// it; numbers are read by the C library's leading-digits rule).
enum class BoxRule {
    Text,           // as stored
    TrimmedText,    // without its trailing white space
    Time,           // TimeFormat of the number: empty for 0
    Date,           // DateFormat of the number: empty for 0
    Status,         // the order and activity status text of the number
    PlannedStatus,  // the planned-activity status text of the number
    CheckOne,       // check box: ticked when the number is 1
    CheckNonzero,   // check box: ticked when the number is not 0
    Unit,           // "[" + the field + "]"
    Empty,          // no field: nothing fills the control (its template
                    // leaves it disabled)
};

struct DetailBox {
    int control;
    int field;  // -1 with BoxRule::Empty
    BoxRule rule;
    // The box is filled only when this field, without its trailing white
    // space, is not empty (-1: always).
    int onlyWhenField = -1;
};

class DetailPage : public CPropertyPage {
public:
    DetailPage(UINT nIDTemplate, std::span<const DetailBox> boxes);

    std::span<const DetailBox> Boxes() const { return m_boxes; }

    // Fills the members from the record by the table, then the framework's
    // handling shows them.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    // The text of a field of the page's record.
    virtual const std::string& FieldText(int field) const = 0;

private:
    std::span<const DetailBox> m_boxes;
    // One member per box, in table order: the text of a box, the state of
    // a check box.
    std::vector<std::string> m_texts;
    std::vector<int> m_checks;
};

template <class Record> class RecordPage : public DetailPage {
public:
    using DetailPage::DetailPage;

    // The page's own copy of the record.
    void SetRecord(const Record& record) { m_record = record; }
    const Record& GetRecord() const { return m_record; }

protected:
    const std::string& FieldText(int field) const override { return m_record.Field(field); }

private:
    Record m_record;
};

// The boxes of a filled page that are too narrow for their texts grow to
// show them whole (no wider than two thirds of the screen), and the sheet
// makes room for the page.
void FitBoxesToTexts(QWidget* page);
// The sheet of a page grows to the page's minimum size when that is larger.
void MakeRoomForPage(QWidget* page);

// A sheet with the caption and the pages in tab order, the first one shown
// first.
std::unique_ptr<CPropertySheet> MakeDetailSheet(const std::string& caption,
                                                std::initializer_list<CPropertyPage*> pages);

// The holder of a detail sheet over records of one kind: the sheet on the
// heap, and (in the holder of each kind) its pages as members, which the
// holder's constructor adds. The sheet and its pages go with the holder.
template <class Record> class DetailSheet {
public:
    DetailSheet(const DetailSheet&) = delete;
    DetailSheet& operator=(const DetailSheet&) = delete;

    // Gives every page its own copy of the record (each fills itself when it
    // is first shown), runs the sheet modally through the framework's modal
    // hook and answers 1; how it was closed does not matter.
    int Show(Record record)
    {
        for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
            if (auto* page = dynamic_cast<RecordPage<Record>*>(m_pSheet->GetPage(i))) {
                page->SetRecord(record);
            }
        }
        m_pSheet->DoModal();
        return 1;
    }

    std::unique_ptr<CPropertySheet> m_pSheet;

protected:
    DetailSheet() = default;
    ~DetailSheet() = default;
};

}  // namespace dorvane
