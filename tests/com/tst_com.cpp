/*
 * Exercises the COM layer without a window: typed values and their conversion, calls by member
 * number, reference counts, the class registry, and texts that wipe their memory. A small
 * calculator object serves as the target of the calls, and its count of living instances shows
 * whether the last reference really destroyed it. Failures travel as result codes from Invoke and
 * as ComError from Call, and the tests check both forms. The tests share the process-wide
 * initialisation count, so each one that initialises has to undo it before it ends.
 */
#include "platform/com/com.h"
#include "platform/com/secret.h"
#include "tests/fixtures/inplace.h"

#include <QtTest>

using namespace com;

namespace {

// A small object: method 1 adds two I4 values, method 2 echoes a text,
// method 3 fails with the result code it is given, method 4 takes an object.
class Calculator : public DispatchObject {
public:
    Calculator()
    {
        ++s_alive;
        // Each method is defined with its argument types and its result type; Invoke checks the
        // count and types, so the functions read their arguments without checks of their own.
        defineMethod(1, {VT_I4, VT_I4}, VT_I4, [](const Args& a) { return Variant::I4(a[0].i4() + a[1].i4()); });
        defineMethod(2, {VT_BSTR}, VT_BSTR, [](const Args& a) { return Variant::BStr(a[0].bstr()); });
        // The return type is written out because the function only throws, and it would otherwise
        // be deduced as void.
        defineMethod(3, {VT_I4}, VT_EMPTY, [](const Args& a) -> Variant { throw ComError(a[0].i4()); });
        defineMethod(4, {VT_DISPATCH}, VT_BOOL, [](const Args& a) { return Variant::Bool(bool(a[0].dispatch())); });
    }
    ~Calculator() override { --s_alive; }
    static inline int s_alive = 0;
};

}  // namespace

class TestCom : public QObject {
    Q_OBJECT

private slots:
    void variantTypes();
    void coercion_data();
    void coercion();
    void invokeChecksArguments_data();
    void invokeChecksArguments();
    void callThrowsFailedResult();
    void referenceCounting();
    void registry();
    void initialisationIsCounted();
    void secretTextsLeaveNoBytesBehind();
};

void TestCom::variantTypes()
{
    QCOMPARE(Variant().type(), VT_EMPTY);
    QCOMPARE(Variant::I2(7).type(), VT_I2);
    QCOMPARE(Variant::I4(7).type(), VT_I4);
    QCOMPARE(Variant::Bool(true).type(), VT_BOOL);
    QCOMPARE(Variant::BStr("x").type(), VT_BSTR);
    QCOMPARE(Variant::Dispatch(nullptr).type(), VT_DISPATCH);
    QCOMPARE(Variant::BStr("Wärme").bstr(), std::string("Wärme"));
    // Equality takes in the type: the same number as I4 and as I2 is not equal.
    QVERIFY(Variant::I4(1) != Variant::I2(1));
    try {
        (void)Variant::I4(1).bstr();
        QFAIL("reading an I4 as text must fail");
    } catch (const ComError& e) {
        QCOMPARE(e.hr(), DISP_E_TYPEMISMATCH);
    }
}

void TestCom::coercion_data()
{
    // The number is an index into the values array in coercion(), so the two have to change
    // together.
    QTest::addColumn<int>("from");  // 0 I2(-3), 1 I4(70000), 2 BOOL(true), 3 BSTR
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::newRow("I2 to I4") << 0 << int(VT_I4) << true << "I4(-3)";
    QTest::newRow("I4 to BOOL") << 1 << int(VT_BOOL) << true << "BOOL(true)";
    // 70000 is above 32767, the largest I2, and is refused, not cut down.
    QTest::newRow("I4 too big for I2") << 1 << int(VT_I2) << false << "";
    // COM's true has all bits set, which reads as -1 in a signed number.
    QTest::newRow("BOOL to I4 is -1") << 2 << int(VT_I4) << true << "I4(-1)";
    // The text is "12": even digits are not converted.
    QTest::newRow("text to I4 refused") << 3 << int(VT_I4) << false << "";
}

void TestCom::coercion()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    const Variant values[] = {Variant::I2(-3), Variant::I4(70000), Variant::Bool(true), Variant::BStr("12")};
    // Either outcome is checked against ok: a conversion that should have failed stops at the
    // first check, and an unexpected throw stops in the handler.
    try {
        const Variant v = values[from].coercedTo(static_cast<VARTYPE>(to));
        QVERIFY(ok);
        QCOMPARE(QString::fromStdString(Describe(v)), result);
    } catch (const ComError& e) {
        QVERIFY(!ok);
        QCOMPARE(e.hr(), DISP_E_TYPEMISMATCH);
    }
}

void TestCom::invokeChecksArguments_data()
{
    QTest::addColumn<int>("dispid");
    QTest::addColumn<int>("argc");
    QTest::addColumn<bool>("textFirst");
    QTest::addColumn<int>("expected");
    QTest::newRow("accepted") << 1 << 2 << false << S_OK;
    QTest::newRow("unknown member") << 99 << 0 << false << DISP_E_MEMBERNOTFOUND;
    QTest::newRow("too few") << 1 << 1 << false << DISP_E_BADPARAMCOUNT;
    QTest::newRow("too many") << 1 << 3 << false << DISP_E_BADPARAMCOUNT;
    QTest::newRow("wrong type") << 1 << 2 << true << DISP_E_TYPEMISMATCH;
}

void TestCom::invokeChecksArguments()
{
    QFETCH(int, dispid);
    QFETCH(int, argc);
    QFETCH(bool, textFirst);
    QFETCH(int, expected);
    auto calc = MakeObject<Calculator>();
    Args args;
    // The values are 20, 21 and so on, so the accepted case adds up to 41. With textFirst the
    // count is right and only the first type is wrong.
    for (int i = 0; i < argc; ++i)
        args.push_back(i == 0 && textFirst ? Variant::BStr("2") : Variant::I4(20 + i));
    // Set to a value no case produces, to show whether a failed call wrote to the result.
    Variant result = Variant::I4(-1);
    QCOMPARE(calc->Invoke(dispid, args, VT_I4, &result), expected);
    if (expected == S_OK)
        QCOMPARE(result, Variant::I4(41));
    else
        QCOMPARE(result, Variant::I4(-1));  // untouched on failure
}

void TestCom::callThrowsFailedResult()
{
    auto calc = MakeObject<Calculator>();
    QCOMPARE(Call(calc.get(), 2, {Variant::BStr("ok")}, VT_BSTR).bstr(), std::string("ok"));
    // A null object is a valid argument of this type; the method receives it and answers false.
    QCOMPARE(Call(calc.get(), 4, {Variant::Dispatch(nullptr)}, VT_BOOL), Variant::Bool(false));
    // Turns the exception back into its code, with S_OK meaning that nothing was thrown.
    const auto failsWith = [&](IDispatch* target, DISPID id, const Args& args) -> HRESULT {
        try {
            Call(target, id, args, VT_EMPTY);
        } catch (const ComError& e) {
            return e.hr();
        }
        return S_OK;
    };
    // The code makes the whole way: thrown in the method, returned by Invoke and thrown again by
    // Call, unchanged.
    QCOMPARE(failsWith(calc.get(), 3, {Variant::I4(E_OUTOFMEMORY)}), E_OUTOFMEMORY);
    QCOMPARE(failsWith(nullptr, 1, {}), E_POINTER);
    QCOMPARE(failsWith(calc.get(), 2, {}), DISP_E_BADPARAMCOUNT);
}

void TestCom::referenceCounting()
{
    {
        auto a = MakeObject<Calculator>();
        QCOMPARE(a->refCount(), 1u);
        Ptr<IDispatch> b = a;  // shares
        QCOMPARE(a->refCount(), 2u);
        void* raw = nullptr;
        QCOMPARE(a->QueryInterface(IID_IUnknown, &raw), S_OK);
        // QueryInterface has already counted this reference, so it is adopted; taking another
        // would make the count 4 and leave the object alive at the end.
        auto unknown = Ptr<IUnknown>::adopt(static_cast<IUnknown*>(raw));
        QCOMPARE(a->refCount(), 3u);
        b = nullptr;
        unknown.reset();
        QCOMPARE(a->refCount(), 1u);
        QCOMPARE(Calculator::s_alive, 1);
    }
    // The last reference went with the block above, so the object is gone.
    QCOMPARE(Calculator::s_alive, 0);
}

void TestCom::registry()
{
    const CLSID clsid = "Test.Calculator";
    RegisterClass(clsid, [] { return Ptr<IUnknown>(MakeObject<Calculator>()); });
    // Not null beforehand, so that the check below shows the failing call clears it.
    void* out = reinterpret_cast<void*>(1);
    QCOMPARE(CoCreateInstance(clsid, nullptr, 7, IID_IDispatch, &out), CO_E_NOTINITIALIZED);
    QCOMPARE(out, nullptr);

    QCOMPARE(CoInitialize(nullptr), S_OK);
    QCOMPARE(CoCreateInstance("Test.Missing", nullptr, 7, IID_IDispatch, &out), REGDB_E_CLASSNOTREG);
    // The outer object is only a pointer that is not null; it is refused before anything is called
    // on it.
    QCOMPARE(CoCreateInstance(clsid, reinterpret_cast<IUnknown*>(&out), 7, IID_IDispatch, &out), CLASS_E_NOAGGREGATION);
    QCOMPARE(CoCreateInstance(clsid, nullptr, 0, IID_IDispatch, &out), REGDB_E_CLASSNOTREG);

    QCOMPARE(CoCreateInstance(clsid, nullptr, 7, IID_IUnknown, &out), S_OK);
    auto unknown = Ptr<IUnknown>::adopt(static_cast<IUnknown*>(out));
    QCOMPARE(OleRun(unknown.get()), S_OK);
    QCOMPARE(OleRun(nullptr), E_POINTER);
    QCOMPARE(unknown->QueryInterface(IID_IDispatch, &out), S_OK);
    auto dispatch = Ptr<IDispatch>::adopt(static_cast<IDispatch*>(out));
    // The object lives on through the second reference, so the call below still works.
    unknown.reset();
    QCOMPARE(Call(dispatch.get(), 1, {Variant::I4(2), Variant::I4(3)}, VT_I4).i4(), 5);
    dispatch.reset();
    QCOMPARE(Calculator::s_alive, 0);

    // Registering the same class again replaces the earlier factory.
    RegisterClass(clsid, [] { return Ptr<IUnknown>(); });  // a factory that makes nothing
    QCOMPARE(CoCreateInstance(clsid, nullptr, 7, IID_IDispatch, &out), E_OUTOFMEMORY);
    UnregisterClass(clsid);
    QVERIFY(!IsClassRegistered(clsid));
    CoUninitialize();
}

void TestCom::initialisationIsCounted()
{
    // Holds only if the tests before this one have balanced their calls.
    QVERIFY(!IsInitialized());
    QCOMPARE(CoInitialize(nullptr), S_OK);
    QCOMPARE(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    QVERIFY(IsInitialized());
    CoUninitialize();
    QVERIFY(!IsInitialized());
    CoUninitialize();  // unbalanced calls do not go negative
    // S_OK and not S_FALSE: the extra call above left the count at zero, so this is a first
    // initialisation again.
    QCOMPARE(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

void TestCom::secretTextsLeaveNoBytesBehind()
{
    using com::SecretString;
    // Because the characters lie inside the object, its own bytes can be searched after it is
    // destroyed or moved from.
    const std::string_view shortText = "pw-7x";  // kept inside the object
    {
        fixtures::InPlace<SecretString> secret(shortText);
        QVERIFY(secret.holds(shortText));
        secret.destroy();
        QVERIFY(!secret.holds(shortText));
    }
    {
        fixtures::InPlace<SecretString> from(shortText);
        SecretString to(std::move(*from));
        QVERIFY(to == shortText);
        // A moved-from short text usually keeps its characters, since they are copied; the source
        // has to be wiped as part of the move.
        QVERIFY(!from.holds(shortText));
        fixtures::InPlace<SecretString> assignedFrom(shortText);
        SecretString other("x");
        other = std::move(*assignedFrom);
        QVERIFY(other == shortText);
        QVERIFY(!assignedFrom.holds(shortText));
    }
    {
        // Taking over an ordinary string wipes that string as well, although its own type would
        // not do so.
        fixtures::InPlace<std::string> plain(shortText);
        SecretString taken(std::move(*plain));
        QVERIFY(taken == shortText);
        QVERIFY(!plain.holds(shortText));
    }
    {
        // A shorter text assigned over a longer one leaves no tail of it.
        const std::string longText = "a long passphrase of forty characters...";
        SecretString secret(longText);
        const char* buffer = secret.c_str();
        const SecretString shorter("ab");
        secret = shorter;
        // The same buffer is still in use, which makes it valid to look at the bytes behind the
        // new text.
        QVERIFY(secret.c_str() == buffer);
        // The first three bytes are "ab" and its terminator; the rest of the old text's length has
        // to be zeros.
        QCOMPARE(std::string_view(buffer + 3, longText.size() - 3).find_first_not_of('\0'), std::string_view::npos);
        // Growing moves to a new buffer and wipes the old one in place first.
        SecretString growing;
        for (char c : longText)
            growing.push_back(c);
        QVERIFY(growing == longText);
    }
}

QTEST_GUILESS_MAIN(TestCom)
#include "tst_com.moc"
