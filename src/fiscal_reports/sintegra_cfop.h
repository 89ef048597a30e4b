#pragma once
// The rules the state's validator applies to a document's CFOP and model in the Sintegra file,
// one table for the file's writer and for whoever reads a file back: the CFOP's first digit tells
// an entry (1, 2, 3) from an exit (5, 6, 7) and where the partner is (the company's state, another
// state, abroad, "EX"); an acquisition of transport (x351 to x360) is a freight bill of register
// 70, whose model is one of the transport documents'; every other document is an invoice of
// register 50.

#include <QString>
#include <QStringView>
#include <optional>

namespace kvt::fiscal_reports::sintegra {

enum class LocalParceiro { MesmoEstado, OutroEstado, Exterior };

struct RegraCfop {
    char16_t digito;
    bool entrada;
    LocalParceiro local;
};
inline constexpr RegraCfop kRegrasCfop[] = {
    {u'1', true, LocalParceiro::MesmoEstado},  {u'2', true, LocalParceiro::OutroEstado},  {u'3', true, LocalParceiro::Exterior},
    {u'5', false, LocalParceiro::MesmoEstado}, {u'6', false, LocalParceiro::OutroEstado}, {u'7', false, LocalParceiro::Exterior},
};
// The state of a partner abroad.
inline constexpr char16_t kUfExterior[] = u"EX";
// The models of the transport documents (register 70): CTRC 08, CT-e 57 and their kin.
inline constexpr const char16_t* kModelosConhecimento[] = {u"07", u"08", u"09", u"10", u"11", u"26", u"27", u"57"};

inline bool CfopDeQuatroDigitos(QStringView cfop)
{
    if (cfop.size() != 4) return false;
    for (QChar c : cfop)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The rule of a CFOP of four digits; none for any other text.
inline const RegraCfop* RegraDoCfop(QStringView cfop)
{
    if (!CfopDeQuatroDigitos(cfop)) return nullptr;
    for (const RegraCfop& r : kRegrasCfop)
        if (r.digito == cfop.front().unicode()) return &r;
    return nullptr;
}

// An acquisition of transport: the CFOP of a freight bill.
inline bool EhServicoTransporte(QStringView cfop)
{
    if (!CfopDeQuatroDigitos(cfop)) return false;
    const int grupo = cfop.mid(1).toInt();
    return grupo >= 351 && grupo <= 360;
}

inline bool EhModeloConhecimento(QStringView modelo)
{
    for (const char16_t* m : kModelosConhecimento)
        if (modelo == QStringView(m)) return true;
    return false;
}

// Whether a partner of state `uf` is where the rule puts it, for a company of state `ufEmpresa`
// (both in upper case).
inline bool LocalConfere(const RegraCfop& r, QStringView uf, QStringView ufEmpresa)
{
    const bool exterior = uf == QStringView(kUfExterior);
    switch (r.local) {
    case LocalParceiro::MesmoEstado: return uf == ufEmpresa;
    case LocalParceiro::OutroEstado: return !exterior && uf != ufEmpresa;
    case LocalParceiro::Exterior: return exterior;
    }
    return false;
}

// What the validator refuses of a purchase's CFOP (four digits) and model (two) from a supplier
// of state `uf` (empty: none registered), told in the entries' words; none when it takes them.
inline std::optional<QString> RecusaCfopCompra(const QString& cfop, const QString& modelo, const QString& uf,
                                               const QString& ufEmpresa)
{
    const RegraCfop* r = RegraDoCfop(cfop);
    if (!r || !r->entrada) return QStringLiteral("CFOP %1 não é de entrada (uma compra leva CFOP 1, 2 ou 3).").arg(cfop);
    if (uf.isEmpty()) return QStringLiteral("o fornecedor não tem estado (UF) no cadastro.");
    if (!ufEmpresa.isEmpty() && !LocalConfere(*r, uf, ufEmpresa))
        return QStringLiteral("CFOP %1 não confere com o estado do fornecedor (%2).").arg(cfop, uf);
    const bool conhecimento = EhServicoTransporte(cfop);
    if (conhecimento != EhModeloConhecimento(modelo))
        return conhecimento ? QStringLiteral("modelo %1 não é de um conhecimento de transporte (CFOP %2).").arg(modelo, cfop)
                            : QStringLiteral("modelo %1 é de um conhecimento de transporte, e o CFOP %2 não.").arg(modelo, cfop);
    return std::nullopt;
}

}  // namespace kvt::fiscal_reports::sintegra
