/*
 * Fills the automation class registry with a factory for each class id; every activation makes a
 * fresh object and hands it over as IUnknown. UnregisterClasses lists the same ids, so a new class
 * belongs in both functions.
 */
#include "classes.h"

#include "framework.h"
#include "holders.h"
#include "session.h"

namespace erpserver {

namespace {

template <class T> void Register(const char* clsid)
{
    com::RegisterClass(clsid, [] { return com::Ptr<com::IUnknown>(com::MakeObject<T>()); });
}

}  // namespace

void RegisterClasses()
{
    Register<CErpSession>(kSessionClass);
    Register<CErpFramework>(kFrameworkClass);
    Register<CErpTextHolder>(kTextHolderClass);
    Register<CErpNumberHolder>(kNumberHolderClass);
    Register<CErpAuxHolder>(kAuxHolderClass);
}

void UnregisterClasses()
{
    for (const char* clsid : {kSessionClass, kFrameworkClass, kTextHolderClass, kNumberHolderClass, kAuxHolderClass})
        com::UnregisterClass(clsid);
}

}  // namespace erpserver
