/*
 * Runs a WQL query through the native WMI COM interfaces and collects one string property from
 * each result object. QueryWmiTexts joins COM, creates a locator, connects to the namespace on the
 * local computer, sets the proxy's security and runs the query, then walks the enumerator one
 * object at a time. Small scope-bound wrappers release interfaces, BSTRs and VARIANTs as they
 * leave scope, and failed HRESULTs from setup, the query and Next become a TWinError through
 * Check.
 */
#include "TWinWmi.h"

#include "TWinError.h"
#include "TWinText.h"

#include <windows.h>

#include <oleauto.h>
#include <wbemidl.h>

namespace {

// Joins COM on this thread for the duration of the call. A thread already in another
// apartment (the window's thread is) can still use COM, so that is no error.
class TComScope {
public:
    // S_FALSE (COM already joined in the same mode on this thread) is a success too and sets
    // FJoined, because each successful CoInitializeEx needs its own CoUninitialize.
    TComScope() {
        const HRESULT Status = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (Status == RPC_E_CHANGED_MODE)
            return;
        if (FAILED(Status))
            throw TWinError("CoInitializeEx", Status);
        FJoined = true;
    }
    ~TComScope() {
        if (FJoined)
            CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    bool FJoined = false;
};

template <typename T> class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr() { Reset(); }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    T* operator->() const { return FPtr; }
    T* Get() const { return FPtr; }
    // Releases any held interface before handing out the slot, so reusing a pointer as an
    // out-parameter does not leak the old interface.
    T** Put() {
        Reset();
        return &FPtr;
    }
    void Reset() {
        if (FPtr)
            FPtr->Release();
        FPtr = nullptr;
    }

private:
    T* FPtr = nullptr;
};

class TBstr {
public:
    explicit TBstr(const std::string& Text) : FText(SysAllocString(Utf8ToWide(Text).c_str())) {}
    ~TBstr() { SysFreeString(FText); }
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    BSTR Get() const { return FText; }

private:
    BSTR FText;
};

class TVariant {
public:
    TVariant() { VariantInit(&FValue); }
    ~TVariant() { VariantClear(&FValue); }
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;
    VARIANT* Put() {
        VariantClear(&FValue);
        return &FValue;
    }
    const VARIANT& Get() const { return FValue; }

private:
    VARIANT FValue;
};

void Check(HRESULT Status, const char* What) {
    if (FAILED(Status))
        throw TWinError(What, Status);
}

} // namespace

std::vector<std::string> QueryWmiTexts(const std::string& Namespace, const std::string& Query,
                                       const std::string& Property) {
    // Declared first so it is destroyed last: every interface below is released while COM is still
    // joined.
    const TComScope Com;
    TComPtr<IWbemLocator> Locator;
    Check(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                           reinterpret_cast<void**>(Locator.Put())),
          "Creating the WMI locator");

    TComPtr<IWbemServices> Services;
    // With the default namespace this gives \\.\root\cimv2, the dot naming the local computer.
    const TBstr Path("\\\\.\\" + Namespace);
    Check(Locator->ConnectServer(Path.Get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, Services.Put()),
          "Connecting to WMI");
    // Set on the proxy rather than process-wide: the program may already have set COM security.
    Check(CoSetProxyBlanket(Services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                            RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
          "Setting the WMI security");

    TComPtr<IEnumWbemClassObject> Objects;
    const TBstr Language("WQL");
    const TBstr Text(Query);
    // Forward-only means objects cannot be read twice, and return-immediately hands back the
    // enumerator before results are ready, with the objects then arriving through Next.
    Check(Services->ExecQuery(Language.Get(), Text.Get(),
                              WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, Objects.Put()),
          "Running the WMI query");

    const std::wstring Name = Utf8ToWide(Property);
    std::vector<std::string> Texts;
    for (;;) {
        TComPtr<IWbemClassObject> Object;
        ULONG Returned = 0;
        const HRESULT Status = Objects->Next(WBEM_INFINITE, 1, Object.Put(), &Returned);
        // A query that fails to run reports it here, with the first object.
        Check(Status, "Running the WMI query");
        // WBEM_S_FALSE is a success code that marks the end of the objects, so any status other
        // than WBEM_S_NO_ERROR, or no object returned, ends the loop.
        if (Status != WBEM_S_NO_ERROR || Returned == 0)
            break;
        TVariant Value;
        if (FAILED(Object->Get(Name.c_str(), 0, Value.Put(), nullptr, nullptr)))
            continue;
        // A property with no value reads as VT_NULL rather than a BSTR, so such objects are
        // skipped like a missing property.
        if (Value.Get().vt != VT_BSTR || !Value.Get().bstrVal)
            continue;
        // SysStringLen gives the exact character count, so no terminator is converted or trimmed.
        Texts.push_back(WideToUtf8(Value.Get().bstrVal, static_cast<int>(SysStringLen(Value.Get().bstrVal))));
    }
    return Texts;
}

std::vector<std::string> WorkingDeviceCaptions() {
    return QueryWmiTexts(WmiDeviceNamespace, WmiWorkingDevicesQuery, "Caption");
}
