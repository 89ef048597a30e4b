#pragma once
// The request files to the companion programs (master-data program, KvtNet, the cheque program)
// and the incoming requests they write for this program, polled by the main window's 500 ms
// bridge timer. Every file is written under a fresh temporary name in the same folder (never
// through a link found there), owner-only, and then renamed, in Windows-1252 with CRLF, so a
// reader never sees half a file. A line end inside a value is written as a blank: no value can
// add keys or sections to a request.
#include <QByteArray>
#include <QString>
#include <functional>

// KvtNetDuplicata: KvtNet's file as the trade-bill screen writes it, without the group's company.
enum class DestinoRequisicao { KvtCadastro, KvtNet, ZunaTelvo, KvtNetDuplicata };

// The application folder ("C:" + the settings value `LOCAL` "Diretorio Aplicativo").
QString PastaAplicativo();

// [KVT_CADASTRO] "Kvt_cadastro compilado no VB.NET" as every caller reads it: blanks around it
// and the case of its letters do not count ("SIM", "NAO" ...).
QString KvtCadastroCompiladoVbNet();
// Whether the master-data program is the newer build (the setting is "SIM").
bool KvtCadastroVbNet();
// The request file of each target (Windows paths).
QString ArquivoRequisicao(DestinoRequisicao destino);

// The bytes of a request for a program ("" for the company-change announcement).
QByteArray MontaRequisicao(DestinoRequisicao destino, const QString& programa);

// The writers; true when the file is in place, false after the error message.
bool GravaKvtCadastroIni(const QString& programa);
bool GravaKvtNetCadastroIni(const QString& programa);
bool GravaKvtNetDuplicataIni(const QString& programa);
bool GravaZunaTelvoIni(const QString& programa);
bool MudaEmpresaVbNet2003();
bool MudaEmpresaVbNet2008();
// The shutdown request "Finaliza KVT" to the companion programs that are installed.
void GravaFinalizaKvt();
// The end signal of a screen opened by a companion program; errors are silent.
void GravaRetornoFim();

// One tick of the bridge timer. `abre` opens a screen by the opener's rule: menu type ("RE" or
// "MO"), the catalogue's menu caption and program name; the screen reads its request from gString.
struct AberturaPrograma {
    QString tipoMenu;
    QString nomeParaMenu;
    QString nomePrograma;
};
using AbreProgramaFn = std::function<void(const AberturaPrograma&)>;
// Answers true when a request was read (and routed or refused).
bool PassoPonteVbNet(const AbreProgramaFn& abre);
