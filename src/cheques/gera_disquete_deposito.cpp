/*
 * Builds two fixed-width text files of received cheques for the bank, one for cheques at sight and
 * one for custody, and writes them to drive A. The Registros functions turn a date range into
 * finished lines, with a header ahead of the details it totals, and do not touch the screen or the
 * disk. The dialog validates its fields, then for each file builds the lines, asks for the
 * diskette and writes. An empty list means there is nothing to write, so no diskette is asked for.
 */
#include "cheques/gera_disquete_deposito.h"

#include "platform/codec.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "records/cConfiguracaoDepositoBancario.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace kvt::cheques {

namespace ui = kvt::ui;

namespace {

const QString kTituloAvista = QStringLiteral("Geração de Disquete - À VISTA");
const QString kTituloCustodia = QStringLiteral("Geração de Disquete - CUSTÓDIA");
// The companies whose cheques go on the diskette.
constexpr int kPrimeiraEmpresa = 1;
// Both limits are inclusive and go into both queries.
constexpr int kUltimaEmpresa = 10;

// A text field of the record: cut or blank-padded to its width.
QString Fixo(const QString& texto, int largura) { return texto.left(largura).leftJustified(largura, u' '); }
// Day, month and two-digit year: 5 March 2024 gives 050324. An invalid date gives six zeros, so
// the fields after it keep their positions.
QString DataArquivo(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }
// Pads with zeros but does not cut: 7 gives 007, and a number above 999 would take more than three
// places.
QString Tres(int n) { return QString::number(n).rightJustified(3, u'0'); }

// Writes the records, CR LF each, in the Windows character set, under a temporary name renamed
// into place; false when the file could not be created or written.
bool GravaArquivo(const QString& nomeWindows, const QStringList& registros)
{
    const QString pasta = kvt::paths::driveFolder(QStringLiteral("A"));
    // Without a folder behind drive A nothing is opened and the caller reports the failure.
    if (!QFileInfo(pasta).isDir()) return false;
    QSaveFile f(kvt::paths::toLocal(nomeWindows));
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray dados;
    // Windows-1252 uses one byte per character, so a field's width in characters is also its width
    // in bytes in the file.
    for (const QString& r : registros) dados += kvt::codec::toWindows1252(r) + "\r\n";
    if (f.write(dados) != dados.size()) {
        f.cancelWriting();
        return false;
    }
    // The final name receives the new contents only here; a failure before this point leaves an
    // earlier file as it was.
    return f.commit();
}

// True only when the user clicks OK; cancelling skips the writing of that file.
bool PedeDisquete(const QString& qual, const QString& titulo)
{
    return ui::MsgBox(QStringLiteral("Insira o disquete de \"") + qual + QStringLiteral("\" no drive \"A:\" e clique em OK."),
                      ui::vbOKCancel | ui::vbQuestion, titulo) == ui::vbOK;
}

}  // namespace

// The amount in whole cents, with halves rounded away from zero. The raw value counts
// ten-thousandths, so 12.345 becomes 12.35, raw 123500, and then 1235.
qint64 CentavosArquivo(kvt::Currency valor) { return valor.round(2, kvt::Rounding::HalfAwayFromZero).raw() / 100; }

namespace {

// Drops the sign and pads with zeros on the left: 1235 in 13 digits gives 0000000001235. Longer
// numbers are not cut, so the width must be large enough for the largest sum.
QString CentavosTexto(qint64 centavos, int digitos)
{
    return QString::number(centavos < 0 ? -centavos : centavos).rightJustified(digitos, u'0');
}

}  // namespace

QString ValorArquivo(kvt::Currency valor, int digitos) { return CentavosTexto(CentavosArquivo(valor), digitos); }

// One header for all companies, followed by one detail per cheque. The list comes back empty when
// the query fails or when the cheques do not add up to more than zero.
QStringList RegistrosAvista(const QDate& inicial, const QDate& final)
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Valor, [Codigo de Barra 1], [Codigo de Barra 2], [Codigo de Barra 3] FROM Movimento_Cheque_Avista"
                       " WHERE Empresa >= ? AND Empresa <= ? AND [Data de Emissao] >= ? AND [Data de Emissao] <= ?"
                       " ORDER BY Empresa, [Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao]"),
        {kPrimeiraEmpresa, kUltimaEmpresa, inicial, final});
    if (rs.failed()) return {};
    QStringList detalhes;
    kvt::Currency total;
    qint64 centavos = 0;
    for (int r = 0; r < rs.count(); ++r) {
        const kvt::Currency valor = rs.at(r, 0).toCurrency();
        total += valor;
        // Each cheque is rounded before it is added, so the header equals the sum of the printed
        // amounts. Two cheques of 0.005 print as 1 cent each and give 2 cents, while rounding
        // their exact sum would give 1.
        centavos += CentavosArquivo(valor);
        detalhes << QStringLiteral("1") + Fixo(rs.at(r, 1).toString(), 8) + Fixo(rs.at(r, 2).toString(), 10) +
                        Fixo(rs.at(r, 3).toString(), 12) + QStringLiteral("0000") + ValorArquivo(valor);
    }
    // The header carries the sum of the records it heads, as the bank adds them: their own cents.
    if (!(total > kvt::Currency{})) return {};
    // The bank and agency come from the settings stored under company 0, whichever companies the
    // cheques belong to.
    const ConfiguracaoDepositoBancario c = ConfiguracaoDepositoBancario::Le(0);
    // The header starts with 0 and the details with 1. Its fields take 1, 3, 4, 1, 10, 8, 3, 5 and
    // 13 places, 48 in all, so a change to one width shifts everything after it.
    return QStringList{QStringLiteral("0") + Fixo(c.CodigoBanco, 3) + Fixo(c.CodigoAgencia, 4) + QStringLiteral("0") +
                       QStringLiteral("9999999999") + QStringLiteral("00000000") + Tres(2) + QStringLiteral("00000") +
                       CentavosTexto(centavos, 13)} +
           detalhes;
}

// One block per company: a header, then that company's cheques by due date. A company whose
// cheques do not add up to more than zero is left out entirely.
QStringList RegistrosCustodia(const QDate& inicial, const QDate& final)
{
    // Custody takes the post-dated cheques only: those due after their issue.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Empresa, [Data do Vencimento], Valor, [Codigo de Barra 1], [Codigo de Barra 2], [Codigo de Barra 3]"
                       " FROM Movimento_Cheque WHERE Empresa >= ? AND Empresa <= ? AND [Data de Emissao] >= ?"
                       " AND [Data de Emissao] <= ? AND [Data do Vencimento] > [Data de Emissao]"
                       " ORDER BY Empresa, [Data do Vencimento], [Data de Emissao], Periodo, [Tipo do Movimento],"
                       " [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]"),
        {kPrimeiraEmpresa, kUltimaEmpresa, inicial, final});
    if (rs.failed()) return {};
    const ConfiguracaoDepositoBancario geral = ConfiguracaoDepositoBancario::Le(0);
    QStringList out;
    int r = 0;
    // The inner loop moves r past all rows of the current company, and the outer loop never
    // advances it. This relies on the query sorting by Empresa first; otherwise a company would
    // get several headers. The first row always matches its own company, so each pass consumes at
    // least one row, even when the block is skipped.
    while (r < rs.count()) {
        const int empresa = rs.at(r, 0).toInt();
        QStringList detalhes;
        kvt::Currency total;
        qint64 centavos = 0;
        for (; r < rs.count() && rs.at(r, 0).toInt() == empresa; ++r) {
            const kvt::Currency valor = rs.at(r, 2).toCurrency();
            // Padded to 12 before it is split, so the single character and the 11 that follow fill
            // their places even when the stored code is short.
            const QString barra3 = Fixo(rs.at(r, 5).toString(), 12);
            total += valor;
            centavos += CentavosArquivo(valor);
            // The bar codes are not in their stored order: the second comes first, then the first
            // character of the third, the whole first one, and the rest of the third.
            detalhes << QStringLiteral("00000000000") + DataArquivo(rs.at(r, 1).toDate()) + Fixo(rs.at(r, 4).toString(), 10) +
                            barra3.left(1) + Fixo(rs.at(r, 3).toString(), 8) + barra3.mid(1, 11) + ValorArquivo(valor) +
                            QStringLiteral("D") + QString(59, u' ');
        }
        if (!(total > kvt::Currency{})) continue;
        // Only the custody account comes from the company's own settings; the agency, bank and
        // customer code come from the general ones read above.
        const ConfiguracaoDepositoBancario c = ConfiguracaoDepositoBancario::Le(empresa);
        // Goes out ahead of the details, though it could only be built after them because it
        // carries their sum. The date is the day after the start of the period: a start of 5 March
        // 2024 is written as 060324. With a three-digit company number and a sum within 13 digits,
        // the fields add up to 120 characters.
        out << Fixo(geral.CodigoAgencia, 4) + Fixo(c.ContaArquivoCustodia, 7) + QStringLiteral("00") + Tres(empresa) +
                   QStringLiteral("00000") + CentavosTexto(centavos, 13) + Fixo(geral.CodigoBanco, 3) + QStringLiteral("0000") +
                   Tres(empresa) + QStringLiteral("00") + Fixo(geral.CodigoClienteCustodia, 4) +
                   DataArquivo(inicial.addDays(1)) + QString(64, u' ');
        out << detalhes;
    }
    return out;
}

gera_disquete_deposito::gera_disquete_deposito(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("gera_disquete_deposito"));
    setWindowTitle(QStringLiteral("Gera Disquete para Depósito Bancário"));
    auto* frm_dados = new QGroupBox(this);
    frm_dados->setObjectName(QStringLiteral("frm_dados"));
    msk_data_inicial = kvt::shell::CampoData(frm_dados, "msk_data_inicial");
    msk_data_final = kvt::shell::CampoData(frm_dados, "msk_data_final");
    txt_remessa = kvt::shell::Campo(frm_dados, "txt_remessa");
    txt_bordero = kvt::shell::Campo(frm_dados, "txt_bordero");
    cmd_ok = kvt::shell::Botao(this, "cmd_ok", QStringLiteral("&Ok"), QStringLiteral("Confirma a geração do disquete para depósito."));
    cmd_sair = kvt::shell::Botao(this, "cmd_sair", QStringLiteral("&Sair"));
    auto* grade = new QGridLayout(frm_dados);
    int linha = 0;
    // The rows follow the order of this list. The buddy link makes the letter after the ampersand
    // in each label move the focus to its field.
    for (auto [rotulo, campo] : {std::pair{"&Data inicial", msk_data_inicial}, std::pair{"D&ata final", msk_data_final},
                                 std::pair{"&Remessa", txt_remessa}, std::pair{"&Borderô", txt_bordero}}) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), frm_dados);
        l->setBuddy(campo);
        grade->addWidget(l, linha, 0);
        grade->addWidget(campo, linha++, 1);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(frm_dados);
    raiz->addLayout(botoes);

    // Builds a key handler that moves to the next field on Enter and, for number fields, passes
    // other keys through the digit filter. The inner lambda captures by value because it outlives
    // this call.
    auto enter = [](QWidget* proximo, bool numero) {
        return [proximo, numero](int& k) {
            if (kvt::shell::TeclaEnter(k)) proximo->setFocus();
            else if (numero) FiltraTeclaNumero(k);
        };
    };
    eventos_ = new kvt::shell::EventWiring(this);
    // Enter leads from the first date through to the Ok button. Leaving the borderô field rewrites
    // it in three digits, 7 as 007, and text that is not a number becomes 000, which ValidaCampos
    // then refuses. Entering a date field selects its first two characters, the day.
    eventos_->load([this] { CentralizaForm(this); })
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data_inicial, enter(msk_data_final, false))
        .keyPress(msk_data_final, enter(txt_remessa, false))
        .keyPress(txt_remessa, enter(txt_bordero, true))
        .keyPress(txt_bordero, enter(cmd_ok, true))
        .lostFocus(txt_bordero, [this] { txt_bordero->setText(Format(txt_bordero->text().toInt(), QStringLiteral("000"))); })
        .gotFocus(msk_data_inicial, [this] { msk_data_inicial->setSelection(0, 2); })
        .gotFocus(msk_data_final, [this] { msk_data_final->setSelection(0, 2); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { close(); })
        .uncheckedButton(cmd_sair);
}

// Each activation fills the four fields again, replacing what was typed: both dates become the day
// before gDataDef and both numbers become 1.
void gera_disquete_deposito::Form_Activate()
{
    msk_data_inicial->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    msk_data_final->setText(kvt::shell::DataTexto(gDataDef.addDays(-1)));
    txt_remessa->setText(QStringLiteral("1"));
    txt_bordero->setText(QStringLiteral("1"));
    cmd_ok->setFocus();
}

// Stops at the first bad field, shows its message and puts the focus there. The dates have to be
// valid before they are compared, and equal dates are accepted as a period of one day.
bool gera_disquete_deposito::ValidaCampos()
{
    auto recusa = [](QWidget* campo, const QString& m) {
        ui::MsgBox(m, ui::vbInformation, QStringLiteral("Atenção!"));
        campo->setFocus();
        return false;
    };
    const QDate i = kvt::shell::DataDoCampo(msk_data_inicial);
    const QDate f = kvt::shell::DataDoCampo(msk_data_final);
    if (!i.isValid()) return recusa(msk_data_inicial, QStringLiteral("Informe a data da inicial."));
    if (!f.isValid()) return recusa(msk_data_final, QStringLiteral("Informe a data da final."));
    if (f < i)
        return recusa(msk_data_final, QStringLiteral("A data final deve ser maior ou igual a ") + msk_data_inicial->text() +
                                          QStringLiteral("."));
    // toInt gives 0 for empty or non-numeric text, so this one test also refuses those.
    if (txt_remessa->text().toInt() <= 0) return recusa(txt_remessa, QStringLiteral("Informe o número da remessa."));
    if (txt_bordero->text().toInt() <= 0) return recusa(txt_bordero, QStringLiteral("Informe o número do borderô."));
    return true;
}

void gera_disquete_deposito::cmd_ok_Click()
{
    if (!ValidaCampos()) return;
    // Both results are stored before they are tested, so cancelling the first diskette still lets
    // the custody file be offered. The focus moves to the exit button only when neither was
    // cancelled.
    const bool avista = GeraArquivoAvista();
    const bool custodia = GeraArquivoCustodia();
    if (avista && custodia) cmd_sair->setFocus();
}

// False means only that the user cancelled the diskette request. Having no cheques, or a write
// failure already reported here, returns true.
bool gera_disquete_deposito::GeraArquivoAvista()
{
    const QStringList registros =
        RegistrosAvista(kvt::shell::DataDoCampo(msk_data_inicial), kvt::shell::DataDoCampo(msk_data_final));
    // Ends without a message, and the custody step follows.
    if (registros.isEmpty()) return true;
    if (!PedeDisquete(QStringLiteral("CHEQUE À VISTA"), kTituloAvista)) return false;
    if (!GravaArquivo(QStringLiteral("A:\\CHEQUES.DAT"), registros))
        ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo \"A:CHEQUES.DAT\"."), ui::vbCritical, kTituloAvista);
    else
        ui::MsgBox(QStringLiteral("Operação concluída!"), ui::vbExclamation, kTituloAvista);
    return true;
}

// Returns by the same rule as GeraArquivoAvista, but tells the user when there is nothing to
// write.
bool gera_disquete_deposito::GeraArquivoCustodia()
{
    const QStringList registros =
        RegistrosCustodia(kvt::shell::DataDoCampo(msk_data_inicial), kvt::shell::DataDoCampo(msk_data_final));
    if (registros.isEmpty()) {
        ui::MsgBox(QStringLiteral("Não existe cheques pré-datados no período informado!"), ui::vbExclamation, kTituloCustodia);
        return true;
    }
    if (!PedeDisquete(QStringLiteral("CHEQUE CUSTÓDIA"), kTituloCustodia)) return false;
    if (!GravaArquivo(QStringLiteral("A:\\CUSTODIA.DAT"), registros))
        ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo \"A:CUSTODIA.DAT\"."), ui::vbCritical, kTituloCustodia);
    else
        ui::MsgBox(QStringLiteral("Operação concluída!"), ui::vbExclamation, kTituloCustodia);
    return true;
}

}  // namespace kvt::cheques
