#include "core/Enums/ExceptionCode.h"

namespace Quorvel::BrightmereApp::Core::Enums {

namespace {
constexpr const char* kNames[ExceptionCodeCount] = {
    "CAC001",  "CAC002",  "CAC003",  "CAC004", "CAC005", "CAC006", "MTU001", "MTU002", "MTU003",  "MTU004",  "MTU005",
    "MTU006",  "MTU007",  "MTU008",  "MTU009", "MTU010", "MTU011", "FNT001", "FNT002", "WSDC001", "WSDC002", "WSDC003",
    "WSDC004", "WSDC005", "WSDC006", "SRH001", "SRH002", "SRH004", "SRH005", "SRH006", "SRH007",  "SRH008",  "SRH010",
    "SRH013",  "SRH014",  "SRH015",  "SRH016", "SRH017", "SRH018", "SRH019", "SRH020", "SRH021",  "SRH022",  "SRH023",
    "WSP001",  "IHP001",  "IHP002",  "IHP003", "IHP004", "IHP005", "DBG001", "DBG002", "DBG003",  "DBG004",  "DBG005",
    "DBG006",  "DBG007",  "BSC001",  "WSC001", "SBT001", "SBT002", "SBT003", "SBT004", "SRB001",  "PBT001",  "UBT001",
    "BBT001",  "BBT002",  "BBT003",  "BBT004", "BBT005", "BBT006", "BBT007", "BBT008", "BTB001",  "BTB002",  "BTB003",
    "BTB004",  "BTB005",  "BTB007",  "BTB008", "BTB009", "BTB010", "THP001", "SPR001", "SPR002",  "SPR004",  "DTC001",
    "PVM001",  "ABV001",  "PPB001",  "LRP001", "LRP002", "BPR001", "BPR002", "BPR003", "PIB001",  "PIB002",  "PIB003",
    "WPI001",  "WPI002",  "WPI003",  "WPI004", "WPI005", "WPI006", "BPI001", "BPI002", "BPI003",  "BPI004",  "BPI005",
    "BPI006",  "BPI007",  "BPI008",  "BPI009", "LPI001", "LPI002", "THR001", "TOH001", "TOH002",  "TIH001",  "TIH002",
    "TIH003",  "TIH004",  "TIH005",  "PZH001", "PZH002", "PZH003", "PZH004", "PZH005", "PZH006",  "DME001",  "DME002",
    "DME003",  "DME004",  "BIL001",  "BIL002", "BIL003", "TLY001", "TLY002", "TLY003", "TLY004",  "TLY005",  "TLY006",
    "UPD001",  "UPD002",  "UPD003",  "UPD005", "UPD006", "UPD007", "UPD008", "UPD009", "HPH001",  "SIT001",  "HEG001",
    "DYS001",  "DYS002",  "SSS001",  "SSS002"};
} // namespace

QString ToString(ExceptionCode code) {
    auto v = static_cast<std::int32_t>(code);
    if (v < 0 || v >= ExceptionCodeCount) return QString::number(v);
    return QString::fromLatin1(kNames[v]);
}

} // namespace Quorvel::BrightmereApp::Core::Enums
