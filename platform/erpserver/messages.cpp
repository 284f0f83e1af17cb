/*
 * Keeps the message texts as a constant table and hands out a view of it through BuiltInMessages.
 * CreateMessages in migrations.cpp walks that view and saves each row into erp_messages, where the
 * code is the primary key, so two rows here must not share a code. A database that has already
 * been seeded keeps its old text when one is changed here, until something writes the new one.
 */
#include "messages.h"

namespace erpserver {

namespace {

// One constant per caption keeps the rows of a subject under the same heading: a change to kReplan
// reaches all eight re-planning rows at once. A caption must not be null, since its column in
// erp_messages is NOT NULL.
constexpr const char* kCompany = "Company";
constexpr const char* kSetting = "User Setting";
constexpr const char* kReplan = "Re-plan";
constexpr const char* kRelease = "Release";
constexpr const char* kSelection = "Selection";
constexpr const char* kDates = "Dates";

// code, caption, text
constexpr MessageText kMessages[] = {
    // Company check at login and on a change of company.
    {"svplnm2737", kCompany, "The company does not exist."},
    {"svplnm2738", kCompany, "You are not authorized to work in this company."},
    {"svplnm2739", kCompany, "No service parameters are defined for this company."},
    {"svplnm2740", kCompany, "The company is blocked."},

    // Named user settings.
    {"svplnm2724", kSetting, "Do you want to delete this user setting?"},
    {"svplnm2725", kSetting, "This is your only user setting. It cannot be deleted."},
    {"svplnm2726", kSetting, "The user setting has been deleted."},
    {"svplnm2727", kSetting, "A user setting with this code already exists."},
    {"svplnm2728", kSetting, "The user setting could not be saved."},
    {"svplnm2729", kSetting, "The user setting has been saved."},
    {"svplnm2731", kSetting, "The user setting could not be deleted."},
    {"svplnm2742", kSetting, "No user setting is chosen. Choose or create a user setting."},
    {"svplnm2744", kSetting, "This code is not one of your user settings."},

    // Dates of the view and of the selection.
    {"svplnm2717", kDates, "The begin date and time must not be later than the end date and time."},
    {"svplnm2718", kDates, "The from date and time must not be later than the to date and time."},
    {"svplnm2719", kDates, "The view date and time must lie between the begin and the end date and time."},

    // Codes typed into the selection.
    {"svplnm2745", kSelection, "This service center does not exist."},
    {"svplnm2746", kSelection, "This service area does not exist."},
    {"svplnm2747", kSelection, "This service engineer does not exist."},
    {"svplnm2748", kSelection, "This configuration does not exist."},

    // Re-planning a block on the board.
    {"svplnm2734", kReplan, "Do you want to re-plan this service order?"},
    {"svplnm2735", kReplan, "Do you want to re-plan this service order activity?"},
    {"svplnm2736", kReplan, "Do you want to re-plan this planned activity?"},
    {"svplnm2732", kReplan, "A service order can only be moved within the row of its own configuration."},
    {"svplnm2733", kReplan, "A planned activity can only be moved within the row of its own configuration."},
    {"svplnm2701", kReplan, "The service engineer does not have the skills that this work requires."},
    {"svplnm2762", kReplan, "The configuration calendar does not allow work in the planned interval."},
    {"svplnm2294", kReplan, "The calendar has not enough free capacity for the planned interval."},

    // Releasing orders and activities.
    {"svplnm2302", kRelease, "The location address check failed: the service order has no valid location address."},
    {"svplnm2138", kRelease, "The service order is blocked and cannot be released."},
    {"svplnm2715", kRelease, "The release did not take place."},
};

}  // namespace

// The span points at the array itself and copies nothing. kMessages has static storage, so the
// span and the pointers in its rows stay valid until the program ends. The rows stand by subject
// and not by code (svplnm2734 comes before svplnm2732), so a binary search by code would not work
// on them.
std::span<const MessageText> BuiltInMessages()
{
    return kMessages;
}

}  // namespace erpserver
