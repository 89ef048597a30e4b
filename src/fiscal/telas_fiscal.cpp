/*
 * Builds the log viewer and the fiscal-memory screen, and registers these two together with the
 * five Mapa Resumo screens, so the shell can create them by name. Each constructor lays out its
 * widgets and then hands the handlers to an EventWiring, through which the exit button later
 * unloads the screen. Activation supplies a default date, and a button validates the dates before
 * any work starts. The viewer passes its request to the preview in the global gString. The memory
 * report settles the printer brand at construction, and that brand decides which device library
 * Imprime calls and whether Form_Unload has a port to close.
 */
#include "fiscal/telas_fiscal.h"

#include "fiscal/EmissaoMapaResumoCorrecao.h"
#include "fiscal/consulta_mapa_resumo.h"
#include "fiscal/emissao_mapa_resumo.h"
#include "fiscal/importa_exporta_mapa_resumo.h"
#include "fiscal/movimento_mapa_resumo.h"

#include "devices/bematech.h"
#include "devices/elgin.h"
#include "devices/fiscal_printer_sim.h"
#include "devices/mecaf_schalter.h"
#include "fiscal/kvt_ecf_quick.h"
#include "fiscal/kvt_log_ecf.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/frm_preview.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/varneto_calendario.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::fiscal {

namespace {

// The parent owns the button, so nobody deletes it by hand. The object name repeats the member
// name, which lets the widget be looked up by it.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

}  // namespace

// Each entry pairs a name with a factory, so no screen is built here. A factory makes a new
// parentless dialog on each call, and the name given for these two screens equals the object name
// they set on themselves.
void registraTelasFiscal()
{
    kvt::shell::registraTela("visualizador_log", [] { return new visualizador_log(); });
    kvt::shell::registraTela("emissao_memoria_fiscal", [] { return new emissao_memoria_fiscal(); });
    kvt::shell::registraTela("movimento_mapa_resumo", [] { return new movimento_mapa_resumo(); });
    kvt::shell::registraTela("consulta_mapa_resumo", [] { return new consulta_mapa_resumo(); });
    kvt::shell::registraTela("emissao_mapa_resumo", [] { return new emissao_mapa_resumo(); });
    kvt::shell::registraTela("EmissaoMapaResumoCorrecao", [] { return new EmissaoMapaResumoCorrecao(); });
    kvt::shell::registraTela("importa_exporta_mapa_resumo", [] { return new importa_exporta_mapa_resumo(); });
}

// visualizador_log -----------------------------------------------------------------------------

visualizador_log::visualizador_log(QWidget* parent) : QDialog(parent)
{
    setObjectName("visualizador_log");
    setWindowTitle("Visualizador de LOG da Impressora Fiscal");
    msk_data = kvt::shell::CampoData(this, "msk_data");
    cmd_data = botao(this, "cmd_data", "...");
    cmd_visualizar = botao(this, "cmd_visualizar", "&Visualizar");
    cmd_sair = botao(this, "cmd_sair", "&Sair");
    auto* rotulo = new QLabel("Data de &emissão", this);
    // The buddy link makes Alt+E, from the & in the label, move the focus to the date field.
    rotulo->setBuddy(msk_data);
    auto* grade = new QGridLayout(this);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(cmd_visualizar);
    botoes->addWidget(cmd_sair);
    grade->addLayout(botoes, 1, 0, 1, 3);
    // The wiring is a child of the dialog and lives as long as it does. cmd_sair_Click finds it
    // again through EventWiring::of, so it has to exist before the screen can be closed that way.
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_visualizar, [this] { cmd_visualizar_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

void visualizador_log::Form_Load() { CentralizaForm(this); }

void visualizador_log::Form_Activate()
{
    GravaAuditoria(1, objectName(), 1);
    // Activation can happen again when the user comes back to the screen. Only a missing or
    // invalid date is replaced by gDataDef, so a date already typed stays.
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) {
        msk_data->setText(gDataDef.toString("dd/MM/yyyy"));
        msk_data->setFocus();
    }
}

void visualizador_log::msk_data_GotFocus()
{
    // Selects the first five characters, day and month: in 05/03/2024 that is 05/03, and the year
    // stays outside the selection.
    msk_data->setSelection(0, 5);
}

void visualizador_log::msk_data_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cmd_visualizar->setFocus();
}

void visualizador_log::cmd_data_Click()
{
    // value(0) gives an empty string when the returned list is empty, where an index would be out
    // of range.
    msk_data->setText(kvt::shell::EscolheNoCalendario(msk_data->text()).value(0));
    cmd_visualizar->setFocus();
}

// Refuses an invalid date before anything is audited or opened, because the log file name is
// derived from that date.
void visualizador_log::cmd_visualizar_Click()
{
    const QDate dia = kvt::shell::DataDoCampo(msk_data);
    if (!dia.isValid()) {
        kvt::ui::MsgBox("Informe a data de emissão.", kvt::ui::vbInformation, "Atenção!");
        msk_data->setFocus();
        return;
    }
    GravaAuditoria(1, objectName(), 6);
    // The request for the preview travels in this global, with |@| between its parts: the file
    // name behind a leading 0, then the title. It must be set before frm_preview is created, since
    // nothing is passed to the constructor.
    gString = "0" + ::fiscal::NomeArquivoLogEcf(dia) + "|@|Relatório de LOG|@|";
    auto* preview = new ::frm_preview();
    // A day without a log: the preview has said so; an empty one is not shown.
    if (preview->arquivoLido()) kvt::ui::ShowModal(preview);
    // The preview has no parent, so it is deleted here whether it was shown or not.
    delete preview;
}

void visualizador_log::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void visualizador_log::Form_Unload(int&) { GravaAuditoria(1, objectName(), 11); }

// emissao_memoria_fiscal -----------------------------------------------------------------------

emissao_memoria_fiscal::emissao_memoria_fiscal(QWidget* parent) : QDialog(parent)
{
    setObjectName("emissao_memoria_fiscal");
    setWindowTitle("Emissão da Memória Fiscal");
    msk_data = kvt::shell::CampoData(this, "msk_data");
    msk_data_i = kvt::shell::CampoData(this, "msk_data_i");
    msk_data_f = kvt::shell::CampoData(this, "msk_data_f");
    cmd_data = botao(this, "cmd_data", "...");
    cmd_data_i = botao(this, "cmd_data_i", "...");
    cmd_data_f = botao(this, "cmd_data_f", "...");
    cmd_imprimir = botao(this, "cmd_imprimir", "&Imprimir");
    cmd_sair = botao(this, "cmd_sair", "&Sair");
    auto* grade = new QGridLayout(this);
    // This array and calendarios are walked by the same index, so both must keep the order issue,
    // start, end; otherwise a calendar button would sit beside the wrong field.
    const std::pair<const char*, QLineEdit*> linhas[] = {
        {"Data de &emissão", msk_data}, {"&Data inicial", msk_data_i}, {"D&ata final", msk_data_f}};
    QPushButton* calendarios[] = {cmd_data, cmd_data_i, cmd_data_f};
    for (int i = 0; i < 3; ++i) {
        // The captions are stored as plain char pointers and hold accented letters, hence the
        // explicit UTF-8 conversion.
        auto* rotulo = new QLabel(QString::fromUtf8(linhas[i].first), this);
        rotulo->setBuddy(linhas[i].second);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(linhas[i].second, i, 1);
        grade->addWidget(calendarios[i], i, 2);
    }
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(cmd_imprimir);
    botoes->addWidget(cmd_sair);
    grade->addLayout(botoes, 3, 0, 1, 3);
    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .formKeyDown([this](int& k, int s) { Form_KeyDown(k, s); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); })
        .click(cmd_imprimir, [this] { cmd_imprimir_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
    // The brand is known from the start: the caption shows it before the screen is shown.
    TestaImpressora();
}

void emissao_memoria_fiscal::Form_Load() { CentralizaForm(this); }

// Reads the configured printer text once and takes both the caption and the brand from it. The
// text is appended to the current title, so a second call would append it twice. Daruma brands are
// turned into Nenhuma, which sends Imprime to its default branch, while the configured text itself
// stays non-empty.
void emissao_memoria_fiscal::TestaImpressora()
{
    const QString texto = TextoImpressoraFiscal().trimmed();
    if (!texto.isEmpty()) setWindowTitle(windowTitle() + " - ECF: " + texto);
    kvt::ui::fitTitle(this);
    marca = MarcaEcfDoTexto(texto);
    // The report knows these brands only.
    if (marca == MarcaEcf::Daruma || marca == MarcaEcf::DarumaFW) marca = MarcaEcf::Nenhuma;
}

void emissao_memoria_fiscal::Form_KeyDown(int& keyCode, int)
{
    if (keyCode != kvt::shell::vbKeyF6) return;
    // The key arrives by reference and is set to 0 to mark it as handled, in the Visual Basic
    // manner, before the print button is triggered. Other keys leave with their code unchanged.
    keyCode = 0;
    kvt::shell::clickByKey(cmd_imprimir);
}

void emissao_memoria_fiscal::msk_data_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) msk_data_i->setFocus();
}

// Only the two digits of the day are selected, in both range fields, unlike the log viewer, which
// selects day and month.
void emissao_memoria_fiscal::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }

void emissao_memoria_fiscal::msk_data_i_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) msk_data_f->setFocus();
}

void emissao_memoria_fiscal::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }

void emissao_memoria_fiscal::msk_data_f_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cmd_imprimir->setFocus();
}

void emissao_memoria_fiscal::Form_Activate()
{
    GravaAuditoria(1, objectName(), 1);
    // The issue date alone decides whether the defaults are needed. When it is invalid all three
    // fields receive gDataDef, giving a range of one day, and the focus goes straight to printing.
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) {
        const QString hoje = gDataDef.toString("dd/MM/yyyy");
        msk_data->setText(hoje);
        msk_data_i->setText(hoje);
        msk_data_f->setText(hoje);
        cmd_imprimir->setFocus();
    }
}

void emissao_memoria_fiscal::cmd_data_Click()
{
    msk_data->setText(kvt::shell::EscolheNoCalendario(msk_data->text()).value(0));
    cmd_imprimir->setFocus();
}

// The calendar may answer with one date or two. A valid second date means a whole range was
// picked: both fields are filled and the focus skips to printing. With a single date only the
// start changes, and the focus moves to the end date, which is still to be confirmed.
void emissao_memoria_fiscal::cmd_data_i_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_i->text());
    if (QDate::fromString(r.value(1), "dd/MM/yyyy").isValid()) {
        msk_data_i->setText(r.value(0));
        msk_data_f->setText(r.value(1));
        cmd_imprimir->setFocus();
    } else {
        msk_data_i->setText(r.value(0));
        msk_data_f->setFocus();
    }
}

// Reached from the end field, a picked range still overwrites the start date as well. A single
// date goes to the end field only, and printing comes next in either case.
void emissao_memoria_fiscal::cmd_data_f_Click()
{
    const QStringList r = kvt::shell::EscolheNoCalendario(msk_data_f->text());
    if (QDate::fromString(r.value(1), "dd/MM/yyyy").isValid()) {
        msk_data_i->setText(r.value(0));
        msk_data_f->setText(r.value(1));
    } else {
        msk_data_f->setText(r.value(0));
    }
    cmd_imprimir->setFocus();
}

// Checks the fields in screen order and stops at the first refusal, so the user gets one message
// at a time with the field concerned. The order comparison comes last because it needs two valid
// dates. Equal dates pass: 10/03 to 10/03 is a range of one day, while 10/03 to 09/03 is refused.
bool emissao_memoria_fiscal::ValidaCampos()
{
    auto falha = [](QLineEdit* campo, const QString& texto) {
        return kvt::shell::RecusaCampo(texto, campo, QStringLiteral("Atenção!"));
    };
    if (!kvt::shell::DataDoCampo(msk_data).isValid()) return falha(msk_data, "Informe a data de emissão.");
    if (!kvt::shell::DataDoCampo(msk_data_i).isValid()) return falha(msk_data_i, "Informe a data inicial.");
    if (!kvt::shell::DataDoCampo(msk_data_f).isValid()) return falha(msk_data_f, "Informe a data final.");
    if (kvt::shell::DataDoCampo(msk_data_f) < kvt::shell::DataDoCampo(msk_data_i))
        return falha(msk_data_f, "Data final deve ser maior ou igual a " + msk_data_i->text() + ".");
    return true;
}

void emissao_memoria_fiscal::cmd_imprimir_Click()
{
    if (!ValidaCampos()) return;
    GravaAuditoria(1, objectName(), 7);
    // Imprime does not check the dates again; it relies on ValidaCampos having just accepted them.
    Imprime();
}

// Sends the range to the library of the detected brand and keeps its answer in retorno. Each
// library wants its own date form: 5 March 2024 goes to Bematech as 05/03/2024 and to Mecaf and
// Schalter as 050324, while Elgin receives the field texts as they stand.
void emissao_memoria_fiscal::Imprime()
{
    const QDate di = kvt::shell::DataDoCampo(msk_data_i), df = kvt::shell::DataDoCampo(msk_data_f);
    // A missing library is the one error a call raises here; the screen tells it in the
    // system's usual words and stays open.
    try {
        switch (marca) {
        case MarcaEcf::Bematech:
            retorno = kvt::devices::bematech::Bematech_FI_LeituraMemoriaFiscalData(di.toString("dd/MM/yyyy"),
                                                                                   df.toString("dd/MM/yyyy"));
            break;
        case MarcaEcf::Mecaf: {
            retorno = kvt::devices::mecaf::OpenCif();
            // This answer means the printer is out of paper. The early return skips the focus
            // change at the end, so the user stays at the print button and can try again after
            // loading paper.
            if (retorno == -92) {
                kvt::ui::MsgBox("A Impressora está acusando falta de papel!\nFavor abrir a tampa trazeira e verificar.",
                                kvt::ui::vbInformation, "Falta de Papel!");
                return;
            }
            const int resposta = kvt::ui::MsgBox("Leitura resumida?", kvt::ui::vbYesNo | kvt::ui::vbQuestion,
                                                 "Tipo de Leitura!");
            // Yes gives 49, the summarized reading, and any other answer gives 48.
            const int tipo = resposta == kvt::ui::vbYes ? 49 : 48;
            kvt::ui::MsgBox("Res:" + QString::number(tipo) + " Data i:" + di.toString("ddMMyy") + " Data f:"
                            + df.toString("ddMMyy"));
            retorno = kvt::devices::mecaf::LeMemFiscalData(di.toString("ddMMyy"), df.toString("ddMMyy"), tipo);
            // The printer takes its time over the reading.
            kvt::clock::wait(25000);
            break;
        }
        case MarcaEcf::Schalter:
            retorno = kvt::devices::schalter::ecfLeitMemFisc(1, di.toString("ddMMyy"), df.toString("ddMMyy"), 0, 0,
                                                             "teste.txt");
            break;
        case MarcaEcf::Quick:
            // The Quick routine answers with a bool, stored as 1 or 0 to fit the integer kept for
            // the other brands.
            retorno = EcfQuickEmiteMemoriaFiscal(di, df, "I", false) ? 1 : 0;
            break;
        case MarcaEcf::Elgin:
            retorno = kvt::devices::elgin::Elgin_LeituraMemoriaFiscalData(msk_data_i->text(), msk_data_f->text(), "c");
            break;
        default:
            // No brand the report knows: tell the user instead of doing nothing.
            if (TextoImpressoraFiscal().trimmed().isEmpty())
                kvt::ui::MsgBox("Nenhuma impressora fiscal configurada nesta estação.\nInforme a marca em \"Impressora "
                                "Fiscal\" da seção [CUPOM FISCAL] do arquivo C:\\Varneto.Net\\Kvt.INI.",
                                kvt::ui::vbInformation, "Atenção!");
            else
                kvt::ui::MsgBox("Esta ECF não tem recurso para emitir a Memória Fiscal pelo KVT.",
                                kvt::ui::vbInformation, "Atenção!");
            break;
        }
    } catch (const kvt::devices::LibraryMissing& e) {
        // Only a missing library is caught. After the message, control continues below, so the
        // exit button gets the focus as it does after a normal reading.
        kvt::ui::MsgBox(QString::number(e.number()) + " - " + e.description());
    }
    cmd_sair->setFocus();
}

void emissao_memoria_fiscal::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

// The Mecaf port is opened by Imprime and not closed there, so it is released here when the screen
// goes away. This runs for a Mecaf even if nothing was printed. A missing library is ignored
// without a message, because OpenCif could not have opened anything without it and closing the
// screen should go on.
void emissao_memoria_fiscal::Form_Unload(int&)
{
    GravaAuditoria(1, objectName(), 11);
    if (marca == MarcaEcf::Mecaf) {
        try {
            kvt::devices::mecaf::CloseCif();
        } catch (const kvt::devices::LibraryMissing&) {
        }
    }
}

}  // namespace kvt::fiscal
