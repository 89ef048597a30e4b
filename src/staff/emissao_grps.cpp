/*
 * Adds up a month's payroll lines and prints the resulting social security slip straight to the
 * printer. CalculaValorEmpregado collects the totals in a ValoresGps, EmiteGps adds the amount
 * typed for employers, and only then may ImprimeGps run, because the percentages are worked out
 * from those fields when they are read. The screen keeps the last accepted month in mes_, but
 * EmiteGps reads the box again before printing.
 */
#include "staff/emissao_grps.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"
#include "staff/motor_folha.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::staff {

using kvt::Currency;
using kvt::shell::EventWiring;

namespace {

const QString kValorGps = QStringLiteral("##,###,##0.00");
// The form is printed 0.7 cm to the left of its nominal positions (already in the positions below).

void FonteGps(kvt::print::Printer& p, const char* nome)
{
    p.setFontName(QString::fromLatin1(nome));
    p.setFontSize(12);
    p.setFontBold(true);
}

}  // namespace

// Employees' contributions, plus 23% of the base, plus 15% of the employers' amount, less the
// family allowance. With contributions of 80, a base of 1000, employers at 200 and an allowance of
// 10: 80 + 230 + 30 - 10 = 330.
Currency ValoresGps::valorINSS() const
{
    return contribuicoes + MultiplicaDivide(base, Currency(23), 100) + MultiplicaDivide(empregadores, Currency(15), 100) -
           salarioFamilia;
}

Currency ValoresGps::outrasEntidades() const
{
    // The rate is parsed from text so that it never passes through a binary fraction; being a
    // constant, it is dereferenced without a check. A base of 1000 gives 58.
    return MultiplicaDivide(base, *Currency::parse(QStringLiteral("5.8")), 100);
}

// Fills everything except empregadores, which the caller sets. COALESCE matters in the filter:
// without it a null card series would make the comparison null and drop the employee, whereas a
// blank or null series is meant to count.
ValoresGps CalculaValorEmpregado(db::cConexao& con, int empresa, const QString& mesAno)
{
    ValoresGps v;
    // Only lines of employees that exist and are registered count.
    const auto rs = con.AbreRecordset(
        QStringLiteral(R"(SELECT m.[Codigo do Movimento], m.Valor
FROM Movimento_Folha m JOIN Funcionario f ON f.Empresa = m.Empresa AND f.Codigo = m.[Codigo do Funcionario]
WHERE m.Empresa = ? AND m.[Mes Ano] = ? AND COALESCE(TRIM(f.[Serie da Carteira de Trabalho]), '') <> 'NR'
ORDER BY m.[Codigo do Funcionario], m.[Codigo do Movimento])"),
        {empresa, mesAno});
    for (int i = 0; i < rs.count(); ++i) {
        const int codigo = rs.at(i, 0).toInt();
        const Currency valor = rs.at(i, 1).toCurrency();
        // Family allowance goes to its own total and never into the base, whatever its code; of
        // the rest, only codes below 500 add to it.
        if (codigo == CodSalarioFamilia) v.salarioFamilia += valor;
        else if (codigo < 500) v.base += valor;
        // A separate test, so a line can pass both: one of these codes below 500 was just added
        // and now nets to zero, while one of 500 or above lowers the base.
        if (codigo == Cod13Adiantamento || codigo == CodFaltas || codigo == CodSemanasFalta) v.base -= valor;
        // The head count is the number of salary lines found, not of distinct employees.
        if (codigo == CodSalario) ++v.empregados;
        if (codigo == CodINSS) v.contribuicoes += valor;
    }
    return v;
}

QString TelefoneEmpresaGps()
{
    return LeIni(QStringLiteral("FOLHA DE PAGAMENTO"), QStringLiteral("Telefone da Empresa na GPS"), gArquivoIni);
}

void ImprimeGps(kvt::print::Printer& p, const ValoresGps& v, const QString& mesAno, const cEmpresa* empresa,
                const QString& telefone)
{
    // The form is laid out on an area of 8 by 5.5 inches; the switch to centimetres measures it
    // from the top-left corner of the printable area.
    p.setScaleMode(kvt::print::vbInches);
    p.setScaleMode(kvt::print::vbCentimeters);
    FonteGps(p, "Arial");
    // The figures are the left limit, the right limit and the height on the page, in centimetres.
    // Only this field uses Arial, so it is printed before the font changes, though it sits below
    // the next two.
    ImprimeCentro(p, empresa ? FormataCnpj(empresa->CGC.trimmed()) : QString(), 14.4, 18.7, 2.0, true);

    FonteGps(p, "Roman 10cpi");
    ImprimeCentro(p, QStringLiteral("2100"), 14.4, 18.7, 0.7, true);
    const int mes = MesDaFolha(mesAno);
    const QString ano = mesAno.left(4);
    QString competencia;
    // Months 13 and 14 aren't calendar months and are shown under November and December: "202413"
    // prints as 11/2024 and "202414" as 12/2024. Any other month outside 1 to 12 leaves the field
    // empty.
    if (mes >= 1 && mes <= 12) competencia = mesAno.mid(4, 2) + u'/' + ano;
    else if (mes == 13) competencia = QStringLiteral("11/") + ano;
    else if (mes == 14) competencia = QStringLiteral("12/") + ano;
    ImprimeCentro(p, competencia, 14.4, 18.7, 1.3, true);
    ImprimeDireita(p, Format(v.valorINSS(), kValorGps), 15.3, 18.3, 2.6, true);
    ImprimeDireita(p, Format(v.outrasEntidades(), kValorGps), 15.3, 18.3, 4.7, true);
    ImprimeDireita(p, Format(v.total(), kValorGps), 15.3, 18.3, 6.4, true);

    ImprimeCentro(p, telefone, 8.3, 11.1, 2.6, true);
    if (empresa) {
        ImprimeEsquerda(p, empresa->Nome, 1.0, 11.1, 3.0, true);
        ImprimeEsquerda(p, empresa->Endereco, 1.0, 11.1, 3.5, true);
        ImprimeEsquerda(p,
                        empresa->Bairro.trimmed() + QStringLiteral(", ") + empresa->Cidade.trimmed() +
                            QStringLiteral(" - ") + empresa->UF.trimmed(),
                        1.0, 11.1, 3.9, true);
    } else {
        for (double y : {3.0, 3.5}) ImprimeEsquerda(p, QString(), 1.0, 11.1, y, true);
        // The same text the branch above yields when district, city and state are all empty.
        ImprimeEsquerda(p, QStringLiteral(",  - "), 1.0, 11.1, 3.9, true);
    }
    // At least two digits: 3 employees print as 03.
    ImprimeEsquerda(p, Format(v.empregados, QStringLiteral("00")), 1.1, 1.8, 7.0, true);
    ImprimeEsquerda(p, QStringLiteral("Empregados:"), 1.8, 5.3, 7.0, true);
    ImprimeDireita(p, Format(v.base, kValorGps), 5.8, 7.3, 7.0, true);
    ImprimeEsquerda(p, QStringLiteral("Empregadores:"), 1.1, 5.3, 7.5, true);
    ImprimeDireita(p, Format(v.empregadores, kValorGps), 5.8, 7.3, 7.5, true);
    ImprimeEsquerda(p, QStringLiteral("Salário Família:"), 1.1, 5.3, 8.0, true);
    ImprimeDireita(p, Format(v.salarioFamilia, kValorGps), 5.8, 7.3, 8.0, true);
}

// ---------------------------------------------------------------------------------------------

emissao_grps::emissao_grps(QWidget* parent) : TelaRelatorio(QStringLiteral("emissao_grps"), parent)
{
    setWindowTitle(QStringLiteral("Emissão de GPS"));
    setAuditoriaAbertura(false);   // the screen writes its opening row at every activation
    msk_data = CampoMes(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    txt_valor = new QLineEdit(this);
    txt_valor->setObjectName(QStringLiteral("txt_valor"));
    txt_valor->setAlignment(Qt::AlignRight);
    kvt::shell::LarguraDoValor(txt_valor);
    cmd_visualizar->hide();   // the slip goes straight to the printer

    auto* grade = new QGridLayout;
    auto* rotuloMes = new QLabel(QStringLiteral("&Mês/Ano"), this);
    rotuloMes->setBuddy(msk_data);
    auto* rotuloValor = new QLabel(QStringLiteral("&Empregadores/Autônomos"), this);
    rotuloValor->setBuddy(txt_valor);
    grade->addWidget(rotuloMes, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->addWidget(rotuloValor, 1, 0);
    grade->addWidget(txt_valor, 1, 1, 1, 2);
    grade->setColumnStretch(3, 1);
    areaCampos()->addLayout(grade);

    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .lostFocus(msk_data, [this] { msk_data_LostFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(txt_valor, [this](int& k) { txt_valor_KeyPress(k); })
        .lostFocus(txt_valor, [this] { txt_valor_LostFocus(); });
    CentralizaForm(this);
}

void emissao_grps::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // A box with only the slash and blanks counts as empty; anything typed is kept, and the focus
    // then stays put. An empty box gets the month of gDataDef.
    if (!msk_data->text().remove(u'/').trimmed().isEmpty()) return;
    msk_data->setText(gDataDef.toString(QStringLiteral("MM/yyyy")));
    msk_data->setFocus();
}

void emissao_grps::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, txt_valor); }

void emissao_grps::msk_data_LostFocus()
{
    // The engine is built afresh on each exit, so it works with the company current at that
    // moment.
    MotorFolha motor(*gConexao, gEmpresa);
    AceitaMesDaFolha(motor, msk_data, mes_);
}

void emissao_grps::cmd_data_Click()
{
    MesDoCalendario(msk_data);
    txt_valor->setFocus();
}

void emissao_grps::txt_valor_KeyPress(int& keyAscii)
{
    // Both calls share the same key code: the amount filter runs first, and EnterPara acts on what
    // it leaves.
    CaixaValorKeyPress(keyAscii);
    EnterPara(keyAscii, cmd_imprimir);
}

void emissao_grps::txt_valor_LostFocus()
{
    CaixaValorLostFocus(txt_valor, QStringLiteral("###,##0.00"));
}

// The amount is checked as leaving its box checks it: a refused text prints no slip.
bool emissao_grps::ValidaCampos() { return CaixaValorLostFocus(txt_valor, QStringLiteral("###,##0.00")); }

// The flag is ignored because the view button is hidden and the slip has no preview.
bool emissao_grps::GeraRelatorio(bool)
{
    EmiteGps();
    return true;
}

void emissao_grps::EmiteGps()
{
    // The month is the one the box shows now: the calendar, or a key pressed in the box, may have
    // changed it after it was last left.
    MotorFolha motor(*gConexao, gEmpresa);
    // A month the engine refuses ends the job here, before mes_ is changed.
    if (!motor.DefineMes(MesAnoDaTela(msk_data->text()))) return;
    mes_ = motor.mesAno();
    const auto empregadores = kvt::shell::ValorDaCaixa(txt_valor);
    if (!empregadores) return;
    ValoresGps v = CalculaValorEmpregado(*gConexao, gEmpresa, mes_);
    // Without a positive base nothing is printed, even if an employers' amount was typed.
    if (v.base <= Currency()) return;
    v.empregadores = *empregadores;
    cEmpresa empresa;
    // A company missing from the register doesn't stop the slip: the null pointer makes ImprimeGps
    // leave its fields blank.
    const bool temEmpresa = empresa.LocalizarCodigo(gEmpresa);
    kvt::print::Printer& p = Printer();
    ImprimeGps(p, v, mes_, temEmpresa ? &empresa : nullptr, TelefoneEmpresaGps());
    // EndDoc also fails when the user cancels, and that case shows no error message.
    if (!p.EndDoc() && !p.cancelled())
        kvt::ui::MsgBox(QStringLiteral("Não foi possível imprimir a GPS.\n") + p.lastError(), kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Impressão"));
}

}  // namespace kvt::staff
