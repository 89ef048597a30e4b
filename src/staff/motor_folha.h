#pragma once
// The payroll engine: the quantity and amount of each earning and deduction of an employee's
// month, and the automatic processing that recomputes the automatic items of one employee or of
// every employee of a company.
//
// Every computation works in one context: the company, the payroll month "yyyymm" (13 and 14 the
// two instalments of the 13th salary) with its `Tabela_Folha` row, the employee's `Funcionario`
// row and the catalogue item being computed. Bases, quantities and amounts are rounded to cents,
// halves away from zero, when a function returns them; the formulas run on unrounded operands.

#include "common/periodo_folha.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "records/cFuncionario.h"
#include "records/cTabelaFolha.h"
#include "records/cTabelaProventoDesconto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace kvt::staff {

// Item codes whose meaning the processing knows.
enum CodigoFolha : int {
    CodSalario = 1, CodPericulosidade = 5, CodAdicionalNoturno = 10, CodSalarioFamilia = 15,
    CodPercentual = 500, Cod13Adiantamento = 505, CodFaltas = 510, CodSemanasFalta = 515, CodINSS = 520,
    CodValeTransporte = 530, CodSeguroVida = 550, CodCestaBasica = 560, CodFaltaCaixa = 570,
    CodTrintaAvos = 590, CodValorFixo = 610,
};

// The payroll month as the screens show it ("mm/yyyy") and as it is stored ("yyyymm").
QString MesAnoDaTela(const QString& mmYyyy);
QString TelaDoMesAno(const QString& yyyymm);
int MesDaFolha(const QString& yyyymm);
int AnoDaFolha(const QString& yyyymm);

using kvt::PeriodoDaFolha;
using kvt::PeriodoFolha;

// The codes of a `Base para Calculo` text: as many as its length divided by 5 (rounded), each
// ended by "@" and followed by two filler characters. RetiraString answers 0 for a position past
// the last "@".
int QuantidadeCodigosBase(const QString& base);
int RetiraString(const QString& base, int n);

// Whether the four INSS brackets make one ascending scale: each upper bound above the one before,
// unused brackets (bound 0) only at the end. Empty when they do, else the message to show.
QString VerificaFaixasINSS(const cTabelaFolha& tabela);

// Round to cents, halves away from zero.
kvt::Currency Centavos(kvt::Currency v);
// a × b ÷ divisor, rounded once to cents halves away from zero.
kvt::Currency MultiplicaDivide(kvt::Currency a, kvt::Currency b, int divisor);

class MotorFolha {
public:
    MotorFolha(db::cConexao& con, int empresa);

    int empresa() const { return empresa_; }
    const QString& mesAno() const { return mesAno_; }
    // Makes the month's `Tabela_Folha` row current; false when the month has none.
    bool DefineMes(const QString& yyyymm);
    bool temTabela() const { return tabela_.has_value(); }
    const cTabelaFolha& tabela() const { return *tabela_; }
    // Makes the employee current; false when the company has no such employee.
    bool DefineFuncionario(int codigo);
    const cFuncionario& funcionario() const { return funcionario_; }
    // Makes a catalogue item current; false when the catalogue has no such code.
    bool DefineItem(int codigo);
    const cTabelaProventoDesconto& item() const { return item_; }
    // Reloads the catalogue (it is read once and kept).
    void RecarregaCatalogo();
    const cTabelaProventoDesconto* ItemCatalogo(int codigo) const;

    // The engine's operations.
    bool AceitaProventoDesconto(int codigo);
    kvt::Currency PreparaQuantidade(int codigo);
    kvt::Currency CalculaProventoDesconto(int codigo, kvt::Currency quantidade);
    kvt::Currency CalculaBaseCalculo(int codigo);
    kvt::Currency CalculaBaseCalculoComposta();
    kvt::Currency CalculaPercentualINSS();
    int CalculaDependente();
    int CalculaDiasTrabalhados();
    int Calcula13Salario();
    // false: unjustified absence days; true: weeks of the period with an absence.
    int QuantidadeFaltas(bool semanas);
    kvt::Currency TotalizaFaltaCaixa();
    // The employee's line of the month for an item, when it exists.
    std::optional<kvt::Currency> ValorLinha(const QString& yyyymm, int codigo);

    // Messages of the computations (an employee without admission date in months 13 and 14),
    // shown by the caller when no transaction is open; taken away by this call.
    QStringList tomaAvisos();

    struct Resultado {
        int processados = 0;
        QStringList falhas;          // "name: error" of employees whose lines were kept as they were
        QStringList avisos;
        int ultimoFuncionario = 0;   // keys of the last line written (0 when none)
        int ultimoCodigo = 0;
    };
    // The run for one employee (0: every employee of the company) of the current month. Each
    // employee's deletion and insertions run in one transaction: a failure leaves that employee's
    // month as it was. A month whose INSS brackets are inconsistent is refused before anything
    // changes (answer nullopt, message in erro).
    std::optional<Resultado> ProcessaFuncionarios(int codigoFuncionario, QString* erro);
    bool ExcluiMovimentoAutomatico(int codigoFuncionario);
    bool GeraMovimentoAutomatico(int codigoFuncionario, Resultado& r);

private:
    kvt::Currency valorDaLinha(int codigo);
    kvt::Currency somaLinhas(const QList<int>& codigos);

    db::cConexao& con_;
    int empresa_;
    QString mesAno_;
    std::optional<cTabelaFolha> tabela_;
    cFuncionario funcionario_;
    // The employee's yes/no entitlements as the items read them: an empty (NULL) flag does not
    // refuse its item, only a flag set to no does.
    struct Direitos {
        bool periculosidade = true, noturno = true, valeTransporte = true, seguroVida = true, cestaBasica = true;
    };
    Direitos direitos_;
    cTabelaProventoDesconto item_;
    std::map<int, cTabelaProventoDesconto> catalogo_;
    bool catalogoLido_ = false;
    QStringList avisos_;
};

}  // namespace kvt::staff
