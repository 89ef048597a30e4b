#pragma once
// The invoice checks of a fuel delivery line: the NF-e access key against the supplier, the
// emission date, the series and the number; the ICMS tax situation (CST) the fuel and the supplier
// call for; the CFOP of the purchase. They read and write nothing on the screen.

#include <QDate>
#include <QString>

namespace kvt::fuel {

// The state register: the two-letter state of an IBGE state code ("35" → "SP"); true when known.
class cUf {
public:
    bool LocalizarCodigo(const QString& pCodigo);
    QString Sigla;
};

// The key compared field by field: "OK", or the first mismatch in the system's words
// ("Tamanho inferior a 44 digitos", "UF divergente com o emitente", … "Dígito divergente",
// "Modelo do documento deve ser 55").
QString ValidaChaveAcesso(const QString& chave, const QString& ufEmitente, const QDate& dataEmissao,
                          const QString& cnpj, const QString& serie, long long numeroNota, const QString& modeloTela);
// Modulo-11 check digit of the first 43 digits of a key.
int DigitoChaveAcesso(const QString& chave43);

// A case-sensitive pattern match with "*" (any run), "?" (one character) and "#" (one digit).
bool ConfereModelo(const QString& texto, const QString& modelo);

// The CST the line must carry: "060"; for alcohol (a fuel code beginning "A") while the
// "ALCOOL CST 060" parameter is off, "070", or "010" for a supplier named in the parameters
// "FORNECEDOR ALCOOL CST 010 SEQ:01" … "10" or in the setting of the system.
QString CstEsperada(const QString& tipoCombustivel, bool alcoolCst060, const QString& nomeFornecedor);
// The "ALCOOL CST 060" parameter of company 1.
bool AlcoolCst060();

// "1652", or "2652" when the supplier's state differs from the company's.
QString CfopEntrada(const QString& ufFornecedor, const QString& ufEmpresa);

}  // namespace kvt::fuel
