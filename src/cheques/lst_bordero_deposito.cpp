/*
 * Prints bank deposit slips, one sheet per company with cheques in the period and the copies
 * stacked on it. Each screen gets the totals per company and passes them to ImprimeFolhas with a
 * number of copies and a drawing function. ImprimeFolhas picks the companies, reads their bank
 * settings and calls that function once per copy with a Via, which shifts positions to the copy's
 * place on the sheet. Font and pen width stay in force until changed, so the order of the drawing
 * calls matters.
 */
#include "cheques/lst_bordero_deposito.h"

#include "platform/format.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "records/cEmpresa.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QMap>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace kvt::cheques {

namespace {

// Inclusive end of the loop in ImprimeFolhas; totals under a higher code get no sheet.
constexpr int kUltimaEmpresaBordero = 11;

// A copy's placement: positions from its origin, 1 cm from the left and stacked 8.65 cm apart.
class Via {
public:
    // Copies 1, 2 and 3 start at 1.00, 9.65 and 18.30 cm. With forms 7.65 cm high this leaves 1 cm
    // between them, and the third ends at 25.95 cm. A fourth would end at 34.60 cm, beyond the
    // 29.7 cm of an A4 sheet.
    Via(kvt::print::Printer& p, int copia) : p_(p), x0_(1), y0_(copia * 8.65 - 7.65) {}
    void fonte(double pontos, bool negrito)
    {
        p_.setFontSize(pontos);
        p_.setFontBold(negrito);
    }
    void esquerda(const QString& t, double x1, double x2, double y) { ImprimeEsquerda(p_, t, x0_ + x1, x0_ + x2, y0_ + y, true); }
    void centro(const QString& t, double x1, double x2, double y) { ImprimeCentro(p_, t, x0_ + x1, x0_ + x2, y0_ + y, true); }
    void direita(const QString& t, double x1, double x2, double y) { ImprimeDireita(p_, t, x0_ + x1, x0_ + x2, y0_ + y, true); }
    void linha(double x1, double y1, double x2, double y2) { p_.Line(x0_ + x1, y0_ + y1, x0_ + x2, y0_ + y2); }
    // Goes through linha with the copy's own coordinates, so the origin is added just once.
    void caixa(double x1, double y1, double x2, double y2)
    {
        linha(x1, y1, x2, y1);
        linha(x2, y1, x2, y2);
        linha(x2, y2, x1, y2);
        linha(x1, y2, x1, y1);
    }
    void largura(int w) { p_.setDrawWidth(w); }

private:
    kvt::print::Printer& p_;
    double x0_, y0_;
};

void PreparaFolha(kvt::print::Printer& p)
{
    // Mode 7 is centimetres, the unit of the positions in Via and in both forms.
    p.setScaleMode(7);
    p.setFontName(QStringLiteral("Arial"));
    p.setForeColor(kvt::print::vbBlack);
}

bool TerminaImpressao(kvt::print::Printer& p)
{
    // EndDoc runs first and its outcome is judged afterwards. A cancelled job shows no message,
    // yet still returns false below.
    if ((!p.EndDoc() || p.failed()) && !p.cancelled()) {
        kvt::ui::MsgBox(p.lastError(), kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    return !p.cancelled();
}


// A sheet per company with cheques in the period, all in one document: the taken companies in
// code order, each copy drawn by `desenha` from its own origin after the blank line that opens it.
using DesenhaVia = std::function<void(Via&, int copia, int empresa, const cMovimentoCheque::Totais&,
                                      const ConfiguracaoDepositoBancario&)>;
bool ImprimeFolhas(const QMap<int, cMovimentoCheque::Totais>& totais, int copias, const std::function<bool(int)>& tomada,
                   const DesenhaVia& desenha)
{
    kvt::print::Printer& p = Printer();
    bool folha = false;
    for (int empresa = 1; empresa <= kUltimaEmpresaBordero; ++empresa) {
        if (!tomada(empresa)) continue;
        // A company absent from the map yields a default-constructed value, and nothing is
        // inserted.
        const cMovimentoCheque::Totais t = totais.value(empresa);
        // A total of zero or less gives no sheet, and on the custody slips uses up no number.
        if (!(t.valor > kvt::Currency{})) continue;
        // Read after both filters, so a company without a sheet costs no settings lookup.
        const ConfiguracaoDepositoBancario c = ConfiguracaoDepositoBancario::Le(empresa);
        // The break comes before each sheet except the first, so no blank page opens or ends the
        // document: companies 2 and 5 give two sheets and one break.
        if (folha) p.NewPage();
        folha = true;
        // Set again after the page break, so a sheet does not depend on the state the previous one
        // left.
        PreparaFolha(p);
        for (int copia = 1; copia <= copias; ++copia) {
            Via v(p, copia);
            v.fonte(10, true);
            v.fonte(10, false);
            v.esquerda(QStringLiteral("  "), 1, 2, 1);
            desenha(v, copia, empresa, t, c);
        }
    }
    // With no sheet drawn EndDoc is not called. The caller gets the same false as for a failed
    // job, but no message is shown here.
    if (!folha) return false;
    return TerminaImpressao(p);
}

}  // namespace

BorderoDeposito::BorderoDeposito(const QString& nomeTela, const QString& titulo, const QString& dica, QWidget* parent)
    : ListaCheques(nomeTela, titulo, parent)
{
    cmd_visualizar->hide();
    cmd_imprimir->setToolTip(dica);
    cmd_sair->setToolTip(QStringLiteral("Sai e fecha esta janela."));
    for (QPushButton* b : {cmd_data, cmd_data_i, cmd_data_f}) b->setToolTip(QStringLiteral("Selecione a data pelo calendário."));
    // Only created here. Each derived constructor places it with linha, which lets the custody
    // screen put its number field before it.
    chkTodasEmpresas = new QCheckBox(QStringLiteral("Imprime &Todas as empresas"), frm_dados);
    chkTodasEmpresas->setObjectName(QStringLiteral("chkTodasEmpresas"));
    // Selects the first two characters, where a dd/mm/yyyy date has its day, so typing replaces
    // the day at once.
    for (QLineEdit* d : {msk_data_i, msk_data_f}) eventos().gotFocus(d, [d] { d->setSelection(0, 2); });
}

void BorderoDeposito::Form_KeyDown(int& keyCode, int shift)
{
    // The slips are printed only: F6, no preview.
    if (keyCode == 120) return;
    ListaCheques::Form_KeyDown(keyCode, shift);
}

bool BorderoDeposito::ValidaCampos() { return ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial.")); }

// With the box unticked only gEmpresa passes, so at most one sheet is printed.
bool BorderoDeposito::empresaTomada(int empresa) const { return chkTodasEmpresas->isChecked() || empresa == gEmpresa; }

QString BorderoDeposito::Depositante(int empresa, const QString& configurado)
{
    // Trimming serves only to treat a blank name as missing; a configured name is returned as
    // stored. The company record is read only as a fallback, and when it is not found the field on
    // the slip stays empty.
    if (!configurado.trimmed().isEmpty()) return configurado;
    cEmpresa e;
    return e.LocalizarCodigo(empresa) ? e.Nome : QString();
}

// --- custody

lst_bordero_deposito::lst_bordero_deposito(QWidget* parent)
    : BorderoDeposito(QStringLiteral("lst_bordero_deposito"), QStringLiteral("Emissão do Borderô de Depósito (Custódia)"),
                      QStringLiteral("Imprime borderô de depósito (Custódia)."), parent)
{
    txt_bordero = kvt::shell::Campo(frm_dados, "txt_bordero");
    linha(QStringLiteral("&Borderô"), txt_bordero);
    linha(QString(), chkTodasEmpresas);
    ligaDatas(txt_bordero);
    ordemDoEnter({{chkTodasEmpresas, cmd_imprimir}});
    // Leaving the field pads the number to six digits: 7 becomes 000007, and an empty field
    // becomes 000000. GeraRelatorio parses the text again, so the zeros do not change the value.
    eventos()
        .keyPress(txt_bordero,
                  [this](int& k) {
                      // Enter moves on without reaching the digit filter; other keys go through
                      // it.
                      if (kvt::shell::TeclaEnter(k)) chkTodasEmpresas->setFocus();
                      else FiltraTeclaNumero(k);
                  })
        .lostFocus(txt_bordero, [this] { txt_bordero->setText(Format(txt_bordero->text().toInt(), QStringLiteral("000000"))); });
}

void lst_bordero_deposito::Padroes()
{
    // The slip carries gDataDef itself, while the range covers the day before: with 10/05 here,
    // both ends are 09/05.
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    txt_bordero->setText(QStringLiteral("1"));
    chkTodasEmpresas->setChecked(true);
    cmd_imprimir->setFocus();
}

bool lst_bordero_deposito::GeraRelatorio(bool)
{
    // Totalled once before printing, so the three copies of a slip show the same figures.
    const auto totais = cMovimentoCheque{}.TotalizaEmpresas(dataInicial(), dataFinal(), QStringLiteral("1"), QStringLiteral("9"),
                                                            QStringLiteral("0"), QStringLiteral("P"));
    // The settings read under company 0 supply the bank's names and the agency on all slips. The
    // account and the depositor come from each company's own settings.
    const ConfiguracaoDepositoBancario geral = ConfiguracaoDepositoBancario::Le(0);
    // One below the typed number, because the drawing function adds 1 on each first copy. With 120
    // typed and cheques in companies 1, 3 and 4, the slips are 120, 121 and 122, and copies 2 and
    // 3 repeat their sheet's number.
    int bordero = txt_bordero->text().toInt() - 1;
    const auto tomada = [this](int e) { return empresaTomada(e); };
    // Captures by reference, so that the number carries over from sheet to sheet. This holds
    // because ImprimeFolhas makes its calls before it returns.
    return ImprimeFolhas(totais, 3, tomada, [&](Via& v, int copia, int empresa, const cMovimentoCheque::Totais& t,
                                                const ConfiguracaoDepositoBancario& c) {
        // Slips are numbered in company order, from the one typed.
        if (copia == 1) ++bordero;
        const QString depositante = Depositante(empresa, c.NomeDepositante);
        v.fonte(18, true);
        v.esquerda(Format(bordero, QStringLiteral("000000")), 15.5, 18.5, 0.25);
        v.fonte(10, true);
        v.largura(4);
        // The limits of these cells repeat the dividers drawn further down at 2.8, 3.5, 7.0, 7.7
        // and 15.6; text and lines have to move together.
        v.centro(geral.CodigoAgencia, 0.5, 2.8, 1.3);
        v.centro(geral.DigitoAgencia, 2.8, 3.5, 1.3);
        // The first six characters go in the account box and the seventh in the digit box: 1234567
        // prints as 123456 and 7. A shorter account leaves the digit box empty, since mid past the
        // end gives an empty string.
        v.centro(c.ContaCustodia.left(6), 3.5, 7, 1.3);
        v.centro(c.ContaCustodia.mid(6, 1), 7, 7.7, 1.3);
        v.centro(depositante, 7.9, 15.6, 1.3);
        v.centro(msk_data->text(), 15.6, 18, 1.3);
        v.centro(geral.CidadeAgencia, 0.5, 7.7, 2);
        v.fonte(6, true);
        // The closing parenthesis is a separate text aligned to the right edge, so its place does
        // not depend on the length of the amount in words.
        v.esquerda(QStringLiteral("( ") + ValorExtenso(t.valor), 7.9, 18, 2.1);
        v.direita(QStringLiteral(" )"), 17.5, 18, 2.1);
        v.fonte(10, true);
        // The two trailing blanks hold the right-aligned figures off the dividers at 2.8 and 7.7.
        v.direita(Format(t.quantidade, QStringLiteral("##,##0")) + QStringLiteral("  "), 0.5, 2.8, 2.7);
        v.direita(Format(t.valor, QStringLiteral("###,###,##0.00")) + QStringLiteral("  "), 2.8, 7.7, 2.7);

        // The form.
        v.largura(2);
        // Outer frame of the copy. The strip between 6.75 and 7.65 holds the label that tells the
        // copies apart.
        v.linha(0, 0, 18.5, 0);
        v.linha(0, 0, 0, 7.65);
        v.linha(18.5, 0, 18.5, 7.65);
        v.linha(0, 6.75, 18.5, 6.75);
        v.linha(0, 7.65, 18.5, 7.65);
        v.fonte(18, true);
        v.esquerda(geral.NomeBanco, 0.42, 5, 0.05);
        v.largura(1);
        // These two rules enclose the small line of text printed at 0.76.
        v.linha(0.5, 0.75, 4.03, 0.75);
        v.linha(0.5, 0.95, 4.03, 0.95);
        v.fonte(4, true);
        v.esquerda(geral.RazaoSocialBanco, 0.42, 4, 0.76);
        v.fonte(10, false);
        v.esquerda(QStringLiteral("BORDERÔ PARA ENTREGA DE CHEQUES EM CUSTÓDIA   N."), 4.6, 18.5, 0.45);
        v.largura(4);
        // Four lines make three rows of 0.7 cm. The verticals at 0.5, 7.7 and 18 cross all three,
        // the next group splits only the first row, and 2.8 returns alone in the third.
        for (double y : {1.0, 1.7, 2.4, 3.1}) v.linha(0.5, y, 18, y);
        for (double x : {0.5, 18.0, 7.7}) v.linha(x, 1, x, 3.1);
        for (double x : {2.8, 3.5, 7.0, 15.6}) v.linha(x, 1, x, 1.7);
        v.linha(2.8, 2.4, 2.8, 3.1);
        // Captions start 0.02 cm under the top line of their row, at 1.02, 1.72 and 2.42. Moving a
        // row means moving its line, its caption and its value.
        v.fonte(6, false);
        v.centro(QStringLiteral("CÓD.AGÊNCIA"), 0.5, 2.8, 1.02);
        v.centro(QStringLiteral("DÍG."), 2.8, 3.5, 1.02);
        v.centro(QStringLiteral("CONTA N."), 3.5, 7, 1.02);
        v.centro(QStringLiteral("DÍG."), 7, 7.7, 1.02);
        v.centro(QStringLiteral("NOME DA EMPRESA"), 7.7, 15.5, 1.02);
        v.centro(QStringLiteral("DATA"), 15.5, 18, 1.02);
        v.centro(QStringLiteral("NOME DA AGÊNCIA"), 0.5, 7.7, 1.72);
        v.centro(QStringLiteral("VALOR POR EXTENSO"), 7.7, 18, 1.72);
        v.centro(QStringLiteral("QTDE. CHEQUES"), 0.5, 2.8, 2.42);
        v.centro(QStringLiteral("VALOR TOTAL DOS CHEQUES"), 2.8, 7.7, 2.42);
        // Copy 1 authorises the credit, copy 2 reports the bank's check of the amount, and any
        // other number gets the receipt wording. Printing more than three copies would therefore
        // repeat the third text and its label.
        if (copia == 1) {
            v.esquerda(QStringLiteral("AUTORIZAMOS O CRÉDITO NA AGÊNCIA E CONTA - CORRENTE ACIMA DOS"), 10.25, 18.5, 3.2);
            v.esquerda(QStringLiteral("VALORES DOS CHEQUES CONTIDOS NESTE BORDERÔ, APÓS CONFERÊNCIA PELO"), 9.3, 18.5, 3.7);
            v.esquerda(QStringLiteral("BANCO, NAS DATAS INDICADAS NO VERSO DE CADA CHEQUE."), 9.3, 18.5, 4.2);
        } else if (copia == 2) {
            v.esquerda(QStringLiteral("CONFERIMOS E CONFIRMAMOS O VALOR INFORMADO COM OS CHEQUES"), 8.6, 18.5, 3.2);
            v.esquerda(QStringLiteral("APRESENTADOS."), 8.6, 18.5, 3.7);
            v.esquerda(QStringLiteral("O VALOR INFORMADO NÃO CONFERE COM O APURADO DE"), 8.6, 18.5, 4.2);
            v.esquerda(QStringLiteral("R$"), 8.6, 18.5, 4.7);
            v.esquerda(QStringLiteral("CONFORME ESCLARECIMENTOS NO VERSO."), 13, 18.5, 4.7);
            v.largura(4);
            // The small boxes start at 3.2 and 4.2, level with the two alternatives they belong
            // to. The wide one leaves room for the amount found, between the currency sign and the
            // words that begin at 13.
            v.caixa(7.7, 3.2, 8.4, 3.9);
            v.caixa(7.7, 4.2, 8.4, 4.9);
            v.caixa(9.1, 4.5, 13, 5.2);
        } else {
            v.esquerda(QStringLiteral("OS VALORES E QUANTIDADES DECLARADAS ESTÃO SUJEITOS À CONFERÊNCIA"), 9.6, 18.5, 3.2);
            v.esquerda(QStringLiteral("E VALIDAÇÃO POSTERIOR."), 9.1, 18.5, 3.7);
        }
        // Draws only the corners of an area from 0.5 to 6.8 across and 3.3 to 6.65 down, leaving
        // its sides open.
        v.largura(4);
        v.linha(0.5, 3.3, 1, 3.3);
        v.linha(6.3, 3.3, 6.8, 3.3);
        v.linha(0.5, 3.3, 0.5, 3.85);
        v.linha(6.8, 3.3, 6.8, 3.85);
        v.linha(0.5, 6.65, 1, 6.65);
        v.linha(6.3, 6.65, 6.8, 6.65);
        v.linha(0.5, 6.05, 0.5, 6.65);
        v.linha(6.8, 6.05, 6.8, 6.65);
        v.linha(8, 6.1, 15.5, 6.1);
        // Copies 2 and 3 also carry a date line with its slashes, to be filled in by hand. The
        // caption under it depends on the same test, so both must change together.
        if (copia > 1) {
            v.linha(16, 6.1, 18, 6.1);
            v.fonte(10, true);
            v.esquerda(QStringLiteral("/"), 16.55, 18, 5.7);
            v.esquerda(QStringLiteral("/"), 17.2, 18, 5.7);
        }
        v.largura(1);
        v.fonte(6, false);
        v.centro(QStringLiteral("EMPRESA (ASSINATURA, NOME E CARGO)"), 8, 15.5, 6.2);
        if (copia > 1) v.centro(QStringLiteral("DATA"), 16, 18, 6.2);
        v.fonte(4, false);
        v.esquerda(copia == 1   ? QStringLiteral("1a VIA - CONTROLE DO BANCO")
                   : copia == 2 ? QStringLiteral("2a VIA - CONFERÊNCIA DO LOTE/RETORNO A EMPRESA")
                                : QStringLiteral("3a VIA - PROTOCOLO INICIAL DA EMPRESA"),
                   1, 10, 7.3);
    });
}

// --- at sight

lst_bordero_deposito_avista::lst_bordero_deposito_avista(QWidget* parent)
    : BorderoDeposito(QStringLiteral("lst_bordero_deposito_avista"), QStringLiteral("Emissão do Borderô de Depósito (Avista)"),
                      QStringLiteral("Imprime borderô de depósito (Avista)."), parent)
{
    linha(QString(), chkTodasEmpresas);
    // There is no number field here, so Enter in the final date and a range from the calendar both
    // lead straight to printing.
    ligaDatas(cmd_imprimir);
    ordemDoEnter({{msk_data, chkTodasEmpresas}, {chkTodasEmpresas, msk_data_i}});
}

void lst_bordero_deposito_avista::Padroes()
{
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    chkTodasEmpresas->setChecked(true);
    msk_data_i->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_f->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    cmd_imprimir->setFocus();
}

bool lst_bordero_deposito_avista::GeraRelatorio(bool)
{
    // Gives the same Totais type as the custody query, which lets ImprimeFolhas serve both
    // screens.
    const auto totais = cMovimentoChequeAvista{}.TotalizaEmpresas(dataInicial(), dataFinal());
    const ConfiguracaoDepositoBancario geral = ConfiguracaoDepositoBancario::Le(0);
    const auto tomada = [this](int e) { return empresaTomada(e); };
    // The copy number is ignored, so the two copies are identical; the second ends at 17.30 cm.
    return ImprimeFolhas(totais, 2, tomada, [&](Via& v, int, int empresa, const cMovimentoCheque::Totais& t,
                                                const ConfiguracaoDepositoBancario& c) {
        const kvt::Currency total = t.valor;
        const QString depositante = Depositante(empresa, c.NomeDepositante);
        v.fonte(10, true);
        v.largura(4);
        v.centro(geral.CodigoAgencia, 7.9, 10.7, 1.4);
        v.centro(geral.DigitoAgencia, 10.7, 11.72, 1.4);
        // Split like the custody account, six characters and then one, but taken from the at-sight
        // account.
        v.centro(c.ContaAvista.left(6), 11.72, 16.58, 1.4);
        v.centro(c.ContaAvista.mid(6, 1), 16.58, 17.6, 1.4);
        v.centro(depositante, 7.9, 17.6, 2.2);
        v.fonte(10, false);
        // The one figure is printed twice, in the row for lower-value cheques and in the total.
        // The rows for cash and higher-value cheques stay blank, so the two always agree.
        const QString valor = Format(total, QStringLiteral("###,###,##0.00")) + QStringLiteral("  ");
        v.direita(valor, 11.72, 16.58, 4.4);
        v.direita(valor, 11.72, 16.58, 4.9);

        v.largura(2);
        // Narrower than the custody form but also 7.65 high, so the spacing in Via fits both.
        v.caixa(0, 0, 17.6, 7.65);
        v.fonte(16, true);
        v.esquerda(geral.NomeBanco, 0.42, 5, 0.05);
        v.fonte(6, true);
        v.esquerda(geral.CgcBanco, 0.42, 4, 0.63);
        v.largura(1);
        v.fonte(8, false);
        v.esquerda(QStringLiteral("COMPROVANTE DE DEPÓSITO / TRANSFERÊNCIA"), 3.9, 11.5, 0.25);
        v.fonte(6, false);
        v.esquerda(QStringLiteral("CONTA CORRENTE"), 12, 14.5, 0.25);
        v.esquerda(QStringLiteral("CONTA DE POUPANÇA"), 15, 17.5, 0.25);
        v.largura(4);
        v.caixa(11.5, 0.2, 12, 0.55);
        // Two thick diagonals cross the current-account box. The savings box drawn after them
        // stays empty, so the slip is always marked for a current account.
        v.largura(8);
        v.linha(11.5, 0.2, 12, 0.55);
        v.linha(11.5, 0.55, 12, 0.2);
        v.largura(4);
        v.caixa(14.4, 0.2, 14.9, 0.55);
        // The first group crosses the whole form. The second stops at 7.9 and adds rows only to
        // the cheque list on the left, which is printed empty.
        for (double y : {1.0, 1.85, 2.7, 3.55, 3.95, 4.4, 4.8, 5.35, 5.65}) v.linha(0.5, y, 17.6, y);
        for (double y : {1.4, 2.25, 3.1}) v.linha(0.5, y, 7.9, y);
        // The list's inner columns at 1.5 and 3.03 stop at 4.8, which leaves the row below them
        // undivided for the carry-over caption.
        v.linha(0.5, 1, 0.5, 5.35);
        v.linha(1.5, 1.4, 1.5, 4.8);
        v.linha(3.03, 1.4, 3.03, 4.8);
        v.linha(4.82, 1.4, 4.82, 5.35);
        v.linha(7.9, 1, 7.9, 5.35);
        v.linha(11.8, 3.55, 11.8, 5.35);
        v.linha(17.6, 1, 17.6, 5.35);
        // Dividers of the bottom strip. Together with the one at 10.45 they repeat the limits in
        // the autenticacao table, so a column is moved in both places.
        for (double x : {2.05, 3.58, 4.59, 6.6}) v.linha(x, 5.35, x, 5.65);
        v.linha(10.45, 5.35, 10.45, 6.1);
        v.linha(10.7, 1.3, 10.7, 1.85);
        v.linha(16.58, 1.3, 16.58, 1.85);
        v.linha(11.72, 1, 11.72, 1.85);
        v.fonte(6, false);
        v.centro(QStringLiteral("RELACIONAR SOMENTE CHEQUES SUPERIORES (VIDE-VERSO)"), 0.6, 7.8, 1.1);
        v.centro(QStringLiteral("CÓDIGO AGÊNCIA"), 7.9, 10.7, 1.1);
        v.centro(QStringLiteral("DÍG."), 10.7, 11.72, 1.1);
        v.centro(QStringLiteral("NÚMERO DA CONTA"), 11.72, 16.58, 1.1);
        v.centro(QStringLiteral("DÍG."), 16.58, 17.6, 1.1);
        v.centro(QStringLiteral("BANCO"), 0.5, 1.5, 1.5);
        v.centro(QStringLiteral("SÉRIE"), 1.5, 3.03, 1.5);
        v.centro(QStringLiteral("N. CHEQUE"), 3.03, 4.82, 1.5);
        v.centro(QStringLiteral("VALOR"), 4.82, 7.9, 1.5);
        const std::pair<const char*, double> rotulos[] = {
            {"PARA CRÉDITO DE", 1.9},          {"NOME DO DEPOSITANTE / REMETENTE", 2.75}, {"VALOR EM DINHEIRO", 3.6},
            {"VALOR CHEQUES SUPERIORES", 4.1}, {"VALOR CHEQUES INFERIORES", 4.46},         {"TOTAL", 4.9}};
        // The labels are narrow literals with accented letters, so they must be decoded as UTF-8
        // to print correctly.
        for (const auto& [r, y] : rotulos) v.esquerda(QString::fromUtf8(r), 7.9, 17, y);
        v.fonte(4, true);
        v.centro(QStringLiteral("TOTAL A TRANSPORTAR PARA O CAMPO"), 0.5, 4.3, 4.9);
        v.centro(QStringLiteral("VALOR CHEQUES SUPERIORES"), 0.5, 4.3, 5.1);
        const std::tuple<const char*, double, double> autenticacao[] = {
            {"AGÊNCIA", 0.5, 2.05}, {"N.TERM.N.AUT.", 2.05, 3.58}, {"DATA", 3.58, 4.59},
            {"N. CONTA", 4.59, 6.6}, {"VALOR", 6.6, 10.45},        {"NOME DO FAVORECIDO", 10.45, 17.6}};
        // Each caption is centred between the limits of its own cell, at 5.41, just under the line
        // at 5.35.
        for (const auto& [r, x1, x2] : autenticacao) v.centro(QString::fromUtf8(r), x1, x2, 5.41);
        v.largura(1);
        v.fonte(6, false);
        v.esquerda(QStringLiteral("CONFIRA O NÚMERO DA CONTA, VALOR E NOME"), 6.6, 12, 6.6);
    });
}

}  // namespace kvt::cheques
