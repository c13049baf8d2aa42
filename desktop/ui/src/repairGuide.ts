// Where the repair guide of an issue code lives; the base address is fixed when the page is built.
declare const __REPAIR_GUIDE_BASE_URL__: string;

export function repairGuideUrl(code: string): string {
  return `${__REPAIR_GUIDE_BASE_URL__}/errors/${code.toLowerCase()}`;
}
